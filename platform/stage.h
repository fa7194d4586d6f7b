#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/scope.h"

namespace tamboril {

class Library;
class Pointer;
class Scheduler;

// The display tree with its clock, its pointer and its classes. It knows no window and no real time:
// whoever runs it feeds it input and elapsed time and paints its draw list. docs/clips.md has the rules.
// It must outlive its scopes.
class Stage {
public:
    static constexpr double defaultFrameRate = 24;

    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Presses that reach no other clip have the root as their target.
    const Clip& root() const { return root_; }

    // --- Classes, texts and sounds by name ---

    // Adds a package to the app's class space, where earlier packages win.
    void addAssets(std::shared_ptr<const Assets> assets);
    void removeAssets(const Assets& assets);
    // The package of the class space that holds that sound, if any.
    std::shared_ptr<const Assets> findSound(std::string_view name) const;
    bool hasClass(std::string_view className) const;
    // A new clip of that class; absent, and reported as missing, when there is no such class.
    Clip create(std::string_view className);
    // The same from one package, which need not be in the class space.
    Clip create(const std::shared_ptr<const Assets>& assets, std::string_view className);
    Clip createEmpty(std::string name = {});
    // Gives a class of the class space its code: `setUp` runs for every new instance, also one placed in
    // other artwork, once its children exist. A frame-1 script that it binds runs at once.
    void defineClass(Scope& scope, std::string className, std::function<void(const Clip&)> setUp);

    // Every localized text follows this at once.
    void setLanguage(std::string_view languageId);
    std::string_view language() const;
    // A text of the class space in the stage's language, with {0}, {1} ... replaced.
    std::string translate(std::string_view key, const std::vector<std::string>& arguments = {});

    // Code asked for something that the artwork lacks. The game goes on; a play script fails.
    void reportMissing(const std::string& what);
    std::vector<std::string> takeMissing();

    // --- Time ---

    // Since the stage was made.
    Milliseconds now() const;
    // Lets time pass: frames, timers and tween ends run in the order in which they fall due.
    void advance(Milliseconds elapsed);
    // How long nothing will happen unless there is input, rounded up; Milliseconds::max() when nothing
    // is scheduled at all.
    Milliseconds idleFor() const;
    // Whether something one-off is under way: a tween, a short delay, a shown clip playing towards a stop.
    bool busy() const;
    void setFrameRate(double framesPerSecond);

    // --- Pointer, in stage coordinates ---

    void press(Point at);
    void movePointer(Point at);
    void release(Point at);
    void pointerLeft();
    Point pointer() const;
    // The clip that a press there would have as its target.
    Clip targetAt(Point at) const;

    // --- Picture ---

    // The picture as it stands now. The list is the stage's own and is built again in place by the next
    // call: a caller that keeps it keeps a copy.
    const DrawList& drawList();

    // The pictures that the game may show next, the likeliest first, as whoever knows says so (a level,
    // of the close-ups and rooms its present room leads to). Its painter makes them ready ahead.
    void foresee(std::vector<SoonPicture> pictures) { foreseen_ = std::move(pictures); }
    const std::vector<SoonPicture>& foreseen() const { return foreseen_; }

private:
    friend class Clip;
    friend class Node;
    friend class Scope;

    std::shared_ptr<Node> make(const std::shared_ptr<const Assets>& assets, int index);
    // Builds its first frame, follows the language and runs its class's code.
    void populate(const std::shared_ptr<Node>& node);
    void dispatch(Event event, const std::shared_ptr<Node>& target, Point at, bool bubble);
    // What fell due at the present moment: after an input's handlers, before time passes.
    void runDue();
    void runFrame();
    void localize(Node& node);
    std::string resolve(const Node& node);
    void beginInput();
    void endInput();

    std::unique_ptr<Library> library_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Pointer> pointer_;
    std::vector<std::string> missing_;
    Clip root_;
    // The last picture. A room's is thousands of items: a new list every frame would take megabytes from
    // the system and give them back, each time touched afresh.
    DrawList picture_;
    std::vector<SoonPicture> foreseen_;
};

}  // namespace tamboril
