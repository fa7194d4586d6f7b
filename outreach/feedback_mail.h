#pragma once

#include <string>
#include <string_view>

namespace tamboril {

// The feedback mail's texts in the player's language: a subject, and a body of three device lines, a
// greeting, the game and its version, and labelled lines for the issue, the level and a comment, which
// the player fills in the mail app. The game sends nothing itself.
struct FeedbackMail {
    std::string version;
    std::string GameName;
    std::string subj;
    std::string MyMess;
    std::string MySpecs;
    // The device lines' values; the game does not look them up, so the lines carry their labels alone.
    std::string MyOS;
    std::string MyManufacturer;
    std::string MyModel;

    // Start-up: every text emptied, and the version set.
    void reset(std::string_view appVersion);
    // Composes the texts for that language. False, changing nothing, for an id that is not a language.
    bool ContactDetails(std::string_view languageId);
};

}  // namespace tamboril
