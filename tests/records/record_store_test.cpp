// The record list store: walking, the chunk boundaries, splits and removals,
// replacement, allocation failure and the kept counts.

#include "records_test_support.h"

#include <random>

namespace kovra::test {
namespace {

using StoreTest = RecordsTest;

// A text of 1,022 bytes (1,023 stored), the longest a record holds.
std::string big(char c)
{
    return std::string(record_text_capacity, c);
}

// 32 records of 1,023 stored bytes: the first chunk holds exactly these,
// its mark at 32,736.
std::vector<std::string> full_chunk()
{
    std::vector<std::string> v;
    for (int i = 0; i < 32; ++i)
        v.push_back(big(static_cast<char>('A' + i)));
    return v;
}

TEST_F(StoreTest, NewStoreIsTheEndPosition)
{
    RECORD_POS p = goto_first_record();
    ASSERT_TRUE(is_end_position(p));
    EXPECT_EQ(goto_next_record(p), p);
    EXPECT_EQ(goto_last_record(), p);
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(StoreTest, AddedRecordsWalkInOrderThenEnd)
{
    fill({"abc", "", "hello world"});
    RECORD_POS p = goto_first_record();
    EXPECT_EQ(record_text(p), "abc");
    p = goto_next_record(p);
    EXPECT_EQ(record_text(p), "");
    p = goto_next_record(p);
    EXPECT_EQ(record_text(p), "hello world");
    p = goto_next_record(p);
    EXPECT_TRUE(is_end_position(p));
    EXPECT_EQ(p, goto_last_record());
}

TEST_F(StoreTest, InsertAtTheEndAppendsAndInsertElsewherePrecedes)
{
    fill({"a", "c"});
    RECORD_POS p = insert_record_entry(goto_last_record(), "d");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(record_text(p), "d");
    p = goto_next_record(goto_first_record());
    RECORD_POS b = insert_record_entry(p, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(record_text(goto_next_record(b)), "c");
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(store_is_sound());
}

TEST_F(StoreTest, MarkAtTheLastOffsetStaysOneMoreByteSplits)
{
    fill(full_chunk());
    // 32,736 + 30 stored bytes: the mark lands on 32,766.
    ASSERT_TRUE(add_record_entry(std::string(29, 'z')));
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_EQ(record_store.first_memchunk_handle->mark_offset, memchunk_mark_limit);
    ASSERT_TRUE(add_record_entry(""));
    EXPECT_EQ(chunk_count(), 2);
    EXPECT_TRUE(store_is_sound());
    const MEMCHUNK* first = record_store.first_memchunk_handle;
    EXPECT_EQ(first->mem_chunk_handle[first->mark_offset], end_of_chunk_mark);
    const MEMCHUNK* last = record_store.last_memchunk_handle;
    EXPECT_EQ(last->mem_chunk_handle[last->mark_offset], end_of_list_mark);
    std::vector<std::string> want = full_chunk();
    want.push_back(std::string(29, 'z'));
    want.push_back("");
    EXPECT_EQ(store_texts(), want);
}

TEST_F(StoreTest, OneByteShortOfTheLimitFitsTheEmptyRecord)
{
    fill(full_chunk());
    ASSERT_TRUE(add_record_entry(std::string(28, 'z'))); // mark at 32,765
    ASSERT_TRUE(add_record_entry(""));                   // mark at 32,766
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_TRUE(store_is_sound());
}

// [A..F, X] [G] [last]: a middle chunk holding one record, built by an
// insertion that splits the chunk just before its last record.
class ChunkShapes : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        fill(full_chunk());
        ASSERT_TRUE(add_record_entry(big('#'))); // goes to a new last chunk
    }
    RECORD_POS position_of(const std::string& text)
    {
        for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
            if (record_text(p) == text)
                return p;
        return nullptr;
    }
};

TEST_F(ChunkShapes, InsertSplitKeepsTheGapInItsChunk)
{
    RECORD_POS p = insert_record_entry(position_of(big('A' + 31)), big('x'));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(record_text(p), big('x'));
    EXPECT_EQ(chunk_count(), 3);
    EXPECT_EQ(record_store.first_memchunk_handle->nhandle->record_count, 1u);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, DeletingTheOnlyRecordOfAMiddleChunkRemovesIt)
{
    ASSERT_NE(insert_record_entry(position_of(big('A' + 31)), big('x')), nullptr);
    ASSERT_EQ(chunk_count(), 3);
    RECORD_POS next = delete_record_entry(position_of(big('A' + 31)));
    EXPECT_EQ(record_text(next), big('#'));
    EXPECT_EQ(next, record_store.last_memchunk_handle->mem_chunk_handle);
    EXPECT_EQ(chunk_count(), 2);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, DeletingTheLastRecordOfAChunkGoesToTheNextChunk)
{
    ASSERT_NE(insert_record_entry(position_of(big('A' + 31)), big('x')), nullptr);
    RECORD_POS next = delete_record_entry(position_of(big('x')));
    EXPECT_EQ(record_text(next), big('A' + 31));
    EXPECT_EQ(record_store.current_memchunk_handle, record_store.first_memchunk_handle->nhandle);
    EXPECT_EQ(chunk_count(), 3);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, DeletingTheOnlyRecordOfTheFirstChunkMakesItsSuccessorFirst)
{
    // Inserting before the first record of a full chunk moves the whole
    // chunk behind the new record.
    ASSERT_NE(insert_record_entry(goto_first_record(), big('x')), nullptr);
    ASSERT_EQ(record_store.first_memchunk_handle->record_count, 1u);
    const MEMCHUNK* second = record_store.first_memchunk_handle->nhandle;
    RECORD_POS next = delete_record_entry(goto_first_record());
    EXPECT_EQ(record_store.first_memchunk_handle, second);
    EXPECT_EQ(second->phandle, nullptr);
    EXPECT_EQ(record_text(next), big('A'));
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, DeletingTheOnlyRecordOfTheLastChunkLeavesItsMark)
{
    RECORD_POS end = delete_record_entry(position_of(big('#')));
    EXPECT_TRUE(is_end_position(end));
    EXPECT_EQ(chunk_count(), 2);
    EXPECT_EQ(record_store.last_memchunk_handle->mem_chunk_handle[0], end_of_list_mark);
    EXPECT_EQ(store_texts(), full_chunk());
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, FreeMemchunksLeavesOneEmptyChunk)
{
    RECORD_POS p = free_memchunks();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(is_end_position(p));
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ChunkShapes, OutOfMemoryLeavesTheListUnchanged)
{
    const std::vector<std::string> before = store_texts();
    record_store.allocations_left = 1; // the descriptor, not its block
    EXPECT_EQ(insert_record_entry(position_of(big('A' + 31)), big('x')), nullptr);
    record_store.allocations_left = 0;
    // Growing a record of the full first chunk needs a new chunk.
    EXPECT_EQ(realloc_record_entry(position_of(big('C')), big('C') + "more"), nullptr);
    EXPECT_EQ(store_texts(), before);
    EXPECT_EQ(chunk_count(), 2);
    EXPECT_TRUE(store_is_sound());
    // What fits needs no memory.
    EXPECT_NE(realloc_record_entry(position_of(big('C')), "short"), nullptr);
}

TEST_F(StoreTest, AddWithoutMemoryForAChunkLeavesTheListUnchanged)
{
    fill(full_chunk());
    ASSERT_TRUE(add_record_entry(std::string(29, 'z'))); // the chunk is full
    record_store.allocations_left = 0;
    EXPECT_FALSE(add_record_entry(""));
    EXPECT_EQ(record_entry_count(), 33u);
    EXPECT_EQ(chunk_count(), 1);
    EXPECT_TRUE(store_is_sound());
    record_store.allocations_left = -1;
    EXPECT_TRUE(add_record_entry(""));
    EXPECT_EQ(chunk_count(), 2);
}

TEST_F(StoreTest, FailedInitializeLeavesTheStoreAbsent)
{
    free_memblock();
    record_store.allocations_left = 0;
    EXPECT_EQ(initialize_memory(), nullptr);
    EXPECT_FALSE(record_store_present());
    EXPECT_EQ(goto_first_record(), nullptr);
}

struct Replacement {
    const char* name;
    std::string text;
};

class ReplaceTest : public StoreTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplaceTest, KeepsEveryOtherRecord)
{
    fill({"first", "middle record", "last"});
    RECORD_POS p = goto_next_record(goto_first_record());
    p = realloc_record_entry(p, GetParam().text);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(record_text(p), GetParam().text);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"first", GetParam().text, "last"}));
    EXPECT_TRUE(store_is_sound());
}

INSTANTIATE_TEST_SUITE_P(Texts, ReplaceTest,
                         ::testing::Values(Replacement{"shorter", "mid"},
                                           Replacement{"equal", "MIDDLE RECORD"},
                                           Replacement{"empty", ""},
                                           Replacement{"longer", "a much longer middle record"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChunkShapes, GrowingARecordOfAFullChunkSplitsIt)
{
    std::vector<std::string> want = store_texts();
    for (int i : {0, 15, 31}) {
        RECORD_POS p = goto_record(static_cast<std::uint32_t>(i + 1));
        want[i] = want[i].substr(0, 1000) + std::string(22, '+') + "grown";
        want[i].resize(record_text_capacity);
        // Shrink first, then grow past the chunk's room.
        p = realloc_record_entry(p, "tiny");
        ASSERT_NE(p, nullptr);
        p = realloc_record_entry(p, big('!'));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(record_text(p), big('!'));
        p = realloc_record_entry(p, want[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(record_text(p), want[i]);
        ASSERT_TRUE(store_is_sound());
    }
    EXPECT_EQ(store_texts(), want);
}

TEST_F(StoreTest, BytesTheMarksUseAreKeptExactly)
{
    const std::string odd("a\0b\xFD\xFE\xFF", 6);
    fill({odd, std::string("\xFF"), std::string(1, '\0'), "plain"});
    EXPECT_EQ(store_texts(),
              (std::vector<std::string>{odd, "\xFF", std::string(1, '\0'), "plain"}));
    EXPECT_TRUE(store_is_sound());
    RECORD_POS p = realloc_record_entry(goto_first_record(), "\xFE\xFE");
    EXPECT_EQ(record_text(p), "\xFE\xFE");
    EXPECT_TRUE(store_is_sound());
}

TEST_F(StoreTest, TooLongATextIsRefused)
{
    EXPECT_FALSE(add_record_entry(std::string(record_text_capacity + 1, 'x')));
    // Escaped bytes take two stored bytes, and still fit in every case.
    EXPECT_TRUE(add_record_entry(std::string(record_text_capacity, '\xFF')));
    EXPECT_TRUE(store_is_sound());
}

TEST_F(StoreTest, GotoRecordMatchesTheWalk)
{
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(add_record_entry("record " + std::to_string(i + 1)));
    ASSERT_GT(chunk_count(), 3);
    for (std::uint32_t n : {1u, 2u, 3000u, 3001u, 12345u, 19999u, 20000u}) {
        RECORD_POS p = goto_record(n);
        EXPECT_EQ(record_text(p), "record " + std::to_string(n));
    }
    EXPECT_TRUE(is_end_position(goto_record(20001)));
    // The cursor is where the record is: walking on works from there.
    RECORD_POS p = goto_next_record(goto_record(12345));
    EXPECT_EQ(record_text(p), "record 12346");
}

// Random operations against a plain vector, checking the structure after
// each: the splits, removals and kept counts of every path.
TEST_F(StoreTest, RandomEditsMatchAModel)
{
    std::mt19937 rng(12345);
    std::vector<std::string> model;
    auto random_text = [&] {
        const int kind = static_cast<int>(rng() % 10);
        std::size_t len = kind == 0 ? record_text_capacity : kind < 3 ? rng() % 600 : rng() % 12;
        std::string s(len, 'a');
        for (char& c : s)
            c = static_cast<char>(rng() % 7 == 0 ? 0xFE : 'a' + rng() % 26);
        return s;
    };
    for (int step = 0; step < 4000; ++step) {
        const int op = static_cast<int>(rng() % 4);
        const std::size_t n = model.size();
        const std::size_t at = n ? rng() % n : 0;
        if (op == 0 || n == 0) {
            const std::string t = random_text();
            ASSERT_TRUE(add_record_entry(t));
            model.push_back(t);
        } else if (op == 1) {
            const std::string t = random_text();
            RECORD_POS p = insert_record_entry(goto_record(static_cast<std::uint32_t>(at + 1)), t);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(record_text(p), t);
            model.insert(model.begin() + static_cast<long>(at), t);
        } else if (op == 2) {
            RECORD_POS p = delete_record_entry(goto_record(static_cast<std::uint32_t>(at + 1)));
            model.erase(model.begin() + static_cast<long>(at));
            if (at < model.size()) {
                ASSERT_EQ(record_text(p), model[at]);
            } else {
                ASSERT_TRUE(is_end_position(p));
            }
        } else {
            const std::string t = random_text();
            RECORD_POS p = realloc_record_entry(goto_record(static_cast<std::uint32_t>(at + 1)), t);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(record_text(p), t);
            model[at] = t;
            if (at + 1 < model.size()) {
                ASSERT_EQ(record_text(goto_next_record(p)), model[at + 1]);
            }
        }
        ASSERT_TRUE(store_is_sound()) << "after step " << step;
    }
    EXPECT_EQ(store_texts(), model);
}

} // namespace
} // namespace kovra::test
