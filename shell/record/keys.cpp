/*
 * Supplies what the saved fields need beyond plain values: the check on a language id, the
 * starting lists by level number and the lookup of a bracket by group.
 */
#include "shell/record/keys.h"

#include <utility>

#include "platform/language.h"

namespace tamboril {

bool isLanguageId(const Value& value) {
    const auto* id = value.as<std::string>();
    return id && languageIndex(*id).has_value();
}

namespace {

List emptyThenZeros(int zeros) {
    List list{""};
    for (int n = 0; n < zeros; ++n) list.push(0);
    return list;
}

}  // namespace

List startingProgress() {
    return emptyThenZeros(levelCount);
}

List startingSpent() {
    return emptyThenZeros(101);
}

// Leaves the choice to the const overload; taking const off again is valid because this object was
// not const when called upon.
Saved<Object>& LevelProgressKeys::bracket(int group) {
    return const_cast<Saved<Object>&>(std::as_const(*this).bracket(group));
}

const Saved<Object>& LevelProgressKeys::bracket(int group) const {
    switch (group) {
        case 0:
            return Object1to10;
        case 1:
            return Object11to20;
        case 2:
            return Object21to30;
        case 3:
            return Object31to40;
        default:
            return Object41to50;
    }
}

}  // namespace tamboril
