// The file editor's own page at the end of a million-record list: the 13
// lines as display_record_entries makes them, and the scroll bar's and the
// Page Down key's moves that lead there.

#include "records/file_editor.h"
#include "records/record_file_state.h"
#include "records/record_store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kovra;

constexpr std::uint32_t million = 1000000;

void fill_million()
{
    file_editor_opened(lookup_file_type);
    for (std::uint32_t i = 1; i <= million; ++i)
        add_record_entry("ITEM " + std::to_string(i));
    file_editor.record_entry_total = record_entry_count();
}

void BM_display_record_entries_at_1M(benchmark::State& state)
{
    fill_million();
    for (auto _ : state) {
        EDITOR_PAGE page = display_record_entries(million - 12);
        benchmark::DoNotOptimize(page);
    }
    file_editor_closed();
}

void BM_thumb_to_the_end_and_page_down_at_1M(benchmark::State& state)
{
    fill_million();
    for (auto _ : state) {
        file_editor.record_index_base = 1;
        editor_scroll(ScrollAction::thumb, million - 30);
        editor_key(EditorKey::page_down, editor_page_lines - 1);
        EDITOR_PAGE page = display_record_entries(file_editor.record_index_base);
        benchmark::DoNotOptimize(page);
    }
    file_editor_closed();
}

} // namespace

BENCHMARK(BM_display_record_entries_at_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_thumb_to_the_end_and_page_down_at_1M)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
