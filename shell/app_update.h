#pragma once

#include <string_view>

#include "platform/scope.h"
#include "platform/services/app_update.h"
#include "platform/services/review.h"

namespace tamboril {

// Start-up frame 3. Where the service is supported, asks for the update information and, once it has
// come, starts the immediate update flow whatever it says. The chain of start-up frames does not wait,
// and no step of the flow changes anything in the game: a declined or failed update leaves it as it was.
void startInAppUpdate(AppUpdate& update, Scope& scope);

// Start-up frame 2: the rating service learns the app's store id; the rating prompt asks it later.
void setUpRating(Review& review, std::string_view appId);

}  // namespace tamboril
