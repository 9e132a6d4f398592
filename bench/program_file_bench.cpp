// Open and save of the largest program: 250 fields, every text at the
// longest a program file holds (255 bytes), start and end texts too
// (argument 0), or every text at the longest the editors let a user type
// (argument 1: prompt, pattern, mask and default 80, lookup, prefix and
// suffix 250, the texts no editor changes empty).

#include "platform/temp_file.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace kovra;

std::string long_text(char c, std::size_t length = program_text_capacity)
{
    // Key codes and the byte 255 among plain letters, as real texts hold.
    std::string s(length, c);
    for (std::size_t i = 0; i < s.size(); i += 17)
        s[i] = static_cast<char>(i % 2 ? 0x0D : 0xFF);
    return s;
}

void make_largest_program(bool editor_limits)
{
    program = PROGRAM_STATE{};
    init_programming();
    set_program_name(program.program_header, "LARGEST");
    program.program_header.sof_text_handle = long_text('S');
    program.program_header.eof_text_handle = long_text('E');
    for (int i = 0; i < max_fields; ++i) {
        FIELD_DEFINITION* f = program.fields.append();
        init_field(*f);
        char c = 'a';
        for (const FIELD_TEXT& t : field_texts) {
            const std::size_t length = editor_limits ? t.max_length : program_text_capacity;
            (*f).*t.member = long_text(c++, length);
        }
        f->input_mask_handle = std::string(editor_limits ? 80 : program_text_capacity, 'A');
        const std::size_t lookup = editor_limits ? 250 : program_text_capacity;
        f->lookup_filename_handle = "TA" + long_text('L', lookup).substr(2);
    }
}

// A file of our own under an unguessable name, removed afterwards.
struct BenchFile {
    std::optional<TempFile> tmp = TempFile::create("", "kovra-bench-");
    std::string path() const { return tmp ? tmp->path() : std::string(); }
};

void BM_save_program_file(benchmark::State& state)
{
    make_largest_program(state.range(0) != 0);
    const BenchFile bench;
    const std::string file = bench.path();
    for (auto _ : state) {
        if (save_program_file(file) != 1)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(program.program_header.file_size + 2));
}

void BM_open_program_file(benchmark::State& state)
{
    make_largest_program(state.range(0) != 0);
    const BenchFile bench;
    const std::string file = bench.path();
    if (save_program_file(file) != 1) {
        state.SkipWithError("save failed");
        return;
    }
    const std::int64_t size = program.program_header.file_size + 2;
    for (auto _ : state) {
        free_prog_memory();
        init_programming();
        if (open_program_file(file) != 1)
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}

BENCHMARK(BM_save_program_file)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_open_program_file)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
