// Open and save of the largest program: 250 fields, every text at the
// longest a program file holds (255 bytes), start and end texts too.

#include "platform/temp_file.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace kovra;

std::string long_text(char c)
{
    // Key codes and the byte 255 among plain letters, as real texts hold.
    std::string s(program_text_capacity, c);
    for (std::size_t i = 0; i < s.size(); i += 17)
        s[i] = static_cast<char>(i % 2 ? 0x0D : 0xFF);
    return s;
}

void make_largest_program()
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
        for (const FIELD_TEXT& t : field_texts)
            (*f).*t.member = long_text(c++);
        f->input_mask_handle = std::string(program_text_capacity, 'A');
        f->lookup_filename_handle = "TA" + long_text('L').substr(2);
    }
}

std::string bench_file()
{
    return temp_directory() + "/kovra-bench-largest.pgk";
}

void BM_save_program_file(benchmark::State& state)
{
    make_largest_program();
    const std::string file = bench_file();
    for (auto _ : state) {
        if (save_program_file(file) != 1)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(program.program_header.file_size + 2));
    std::remove(file.c_str());
}

void BM_open_program_file(benchmark::State& state)
{
    make_largest_program();
    const std::string file = bench_file();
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
    std::remove(file.c_str());
}

BENCHMARK(BM_save_program_file)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_open_program_file)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
