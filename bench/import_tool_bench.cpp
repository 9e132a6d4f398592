// Imports a dBase or text file (every field, the translate dialog's
// switches) and saves it as a lookup system file, as the lookup file editor
// does: the program that bench/import_compare.sh times against other tools.
//
//   import_tool_bench IN OUT.LKK

#include "records/edit_file.h"
#include "records/record_file_state.h"
#include "records/record_store.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kovra;
    if (argc != 3) {
        std::fprintf(stderr, "usage: import_tool_bench IN OUT.LKK\n");
        return 2;
    }
    if (!initialize_memory()) {
        std::fprintf(stderr, "System out of memory!\n");
        return 1;
    }
    const int records = read_edit_file(argv[1], lookup_file_type);
    if (records <= 0) {
        std::fprintf(stderr, "import failed (%d)\n", records);
        return 1;
    }
    if (write_edit_file(argv[2], lookup_file_type) != 1) {
        std::fprintf(stderr, "Error Saving Lookup File!\n");
        return 1;
    }
    std::printf("%d records\n", records);
    free_memblock();
    return 0;
}
