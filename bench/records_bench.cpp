// The lookup and data file work at the sizes users reach: a lookup system
// file of a million records opened and saved, the editor's page at record
// 1,000,000, a 100,000-row dBase table and a million-line text file
// imported and saved as a lookup system file, and the store's memory for a
// million short records.

#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/record_file_state.h"
#include "records/record_store.h"
#include "records_input_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace kovra;

constexpr std::uint32_t million = 1000000;

// A file of our own under an unguessable name, removed afterwards.
struct BenchFile {
    explicit BenchFile(const std::string& suffix = "")
    {
        if (tmp)
            path = tmp->path() + suffix;
    }
    ~BenchFile()
    {
        if (!path.empty() && tmp && path != tmp->path())
            std::remove(path.c_str());
    }
    std::optional<TempFile> tmp = TempFile::create("", "kovra-bench-");
    std::string path;
};

void fill_million()
{
    reset_record_store_state();
    reset_record_file_state();
    initialize_memory();
    record_file.sys_file_name = "ITEMS";
    char text[32];
    for (std::uint32_t i = 1; i <= million; ++i) {
        std::snprintf(text, sizeof text, "ITEM%07u", i);
        add_record_entry(text);
    }
}

void BM_save_lookup_sys_file_1M(benchmark::State& state)
{
    fill_million();
    const BenchFile file;
    for (auto _ : state)
        if (write_edit_file(file.path, lookup_file_type) != 1)
            state.SkipWithError("save failed");
    reset_record_store_state();
}

void BM_open_lookup_sys_file_1M(benchmark::State& state)
{
    fill_million();
    const BenchFile file;
    if (write_edit_file(file.path, lookup_file_type) != 1) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        free_memchunks();
        if (read_edit_file(file.path, lookup_file_type) != static_cast<int>(million))
            state.SkipWithError("open failed");
    }
    reset_record_store_state();
}

// What the editor does for its page: reach the first shown record, then
// the 13 lines' texts.
void BM_editor_page_at_record_1M(benchmark::State& state)
{
    fill_million();
    std::string line;
    for (auto _ : state) {
        RECORD_POS p = goto_record(million - 12);
        for (int i = 0; i < 13 && !is_end_position(p); ++i, p = goto_next_record(p)) {
            line = record_text(p);
            benchmark::DoNotOptimize(line.data());
        }
    }
    reset_record_store_state();
}

// The store's memory against the records' own bytes, terminators included.
void BM_store_memory_1M_short_records(benchmark::State& state)
{
    for (auto _ : state)
        fill_million();
    std::size_t chunks = 0, bytes = 0;
    for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle) {
        ++chunks;
        bytes += c->mark_offset;
    }
    const double held = static_cast<double>(chunks) * (memchunk_size + sizeof(MEMCHUNK));
    state.counters["record_bytes"] = static_cast<double>(bytes);
    state.counters["store_bytes"] = held;
    state.counters["ratio"] = held / static_cast<double>(bytes);
    reset_record_store_state();
}

void BM_import_dbase_100k_to_lkk(benchmark::State& state)
{
    const BenchFile dbf(".dbf");
    const BenchFile lkk(".lkk");
    if (!bench::write_dbase_table(dbf.path, 100000)) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        reset_record_store_state();
        initialize_memory();
        if (read_edit_file(dbf.path, lookup_file_type) != 600000 ||
            write_edit_file(lkk.path, lookup_file_type) != 1)
            state.SkipWithError("import failed");
    }
    reset_record_store_state();
}

void BM_import_csv_1M_lines_to_lkk(benchmark::State& state)
{
    const BenchFile csv(".txt");
    const BenchFile lkk(".lkk");
    if (!bench::write_csv_file(csv.path, million)) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        reset_record_store_state();
        initialize_memory();
        if (read_edit_file(csv.path, lookup_file_type) != 4 * static_cast<int>(million) ||
            write_edit_file(lkk.path, lookup_file_type) != 1)
            state.SkipWithError("import failed");
    }
    reset_record_store_state();
}

BENCHMARK(BM_save_lookup_sys_file_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_lookup_sys_file_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_editor_page_at_record_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_store_memory_1M_short_records)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_import_dbase_100k_to_lkk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_csv_1M_lines_to_lkk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
