/*
 * Builds the complete set of saved keys over one record and checks that their key strings are
 * unique and number 170.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/record/keys.h"

namespace tamboril {
namespace {

TEST(SavedKeys, EachKeyIsDeclaredOnce) {
    Record record;
    SavedKeys keys(record);
    std::set<std::string> seen;
    for (const SavedField* field : record.fields()) EXPECT_TRUE(seen.insert(field->key()).second) << field->key();
    EXPECT_EQ(seen.size(), 170u);
}

}  // namespace
}  // namespace tamboril
