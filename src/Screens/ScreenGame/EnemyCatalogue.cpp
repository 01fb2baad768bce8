/*
 * Holds the character templates as code, loads the three atlases, and hands out copies of the
 * templates by character id. Small builders fill in the run and timing of an animation or the
 * basic figures of a character, and `with` then sets what differs. The constructor loads the
 * artwork first and then builds the templates, whose exit destinations come from the screen
 * metrics read at that moment. Callers then draw one template or copy a whole list, and choose the
 * atlas by the character's type. Exits form chains through `nextAnimation`, so a name used there
 * must match an animation in the same template.
 */
#include "Screens/ScreenGame/EnemyCatalogue.hpp"

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

namespace {

using Animation = EnemyAnimationInfo;
using Templates = std::map<std::string, std::vector<EnemyInfo>, std::less<>>;
using game::Screen;

// Values for `loopCount`, where 0 stands for a run without end rather than for no run at all.
constexpr int kOnce = 1;
constexpr int kEndless = 0;

// A value with some of its fields changed: rows of the catalogue read as the run and timing,
// then what sets them apart.
template <class T, class Change>
T with(T value, Change change) {
    // The value is the function's own copy, so a change made here does not reach the caller's. The
    // change runs before the return, which is why callers may capture locals by reference.
    change(value);
    return value;
}

// Fields not passed here keep their defaults: the animation stays in place, has no follow-up and,
// since `canPlay` is true, may be drawn at random. An exit must therefore clear `canPlay` itself.
Animation anim(std::string name, std::string imageName, int framesNumber, double time,
               int loopCount, double delay = 0) {
    Animation a;
    a.name = std::move(name);
    a.imageName = std::move(imageName);
    a.framesNumber = framesNumber;
    a.time = time;
    a.loopCount = loopCount;
    a.delay = delay;
    return a;
}

// The living animations every walker has: standing and walking.
std::vector<Animation> idleAndWalk(const std::string& idle, double idleTime, int idleLoops,
                                   double idleDelay, const std::string& walk, double walkTime) {
    return {
        anim("idle", idle, 1, idleTime, idleLoops, idleDelay),
        with(anim("walking", walk, 2, walkTime, kEndless), [](Animation& a) { a.move = true; })};
}

// Type and points are optional because statics leave both absent here and take them from the
// running animation. `removeTime` is in seconds, with -1 for a character that does not escape.
EnemyInfo character(std::optional<int> type, std::optional<int> points, int tapsToDefeat,
                    int removeTime) {
    EnemyInfo e;
    e.enemyType = type;
    e.points = points;
    e.tapsToDefeat = tapsToDefeat;
    e.removeTime = removeTime;
    return e;
}

// An ordinary target: one tap gives one point and four seconds. Its exit has two steps, "captured"
// and then "prisonerfly", which carries it to the top left corner of the screen.
EnemyInfo prisoner(const Screen& s) {
    auto e = with(character(kEnemyType, 1, 1, 20), [](EnemyInfo& t) {
        t.velocity = 15;
        t.increaseTime = 4;
        t.capturedSound = kPrisonerSound;
    });
    e.animations = idleAndWalk("prisoneridle", 0, kEndless, 500, "prisonerwalk00", 300);
    e.animations.push_back(
        with(anim("captured", "prisonercaught00", 6, 500, kOnce), [](Animation& a) {
            // Keeps the exit out of the random draw, so that an untouched prisoner does not start
            // its capture by itself.
            a.canPlay = false;
            a.nextAnimation = "prisonerfly";
            a.initialYDelta = -30;
        }));
    e.animations.push_back(
        with(anim("prisonerfly", "prisonerfly", 1, 100, kOnce), [&](Animation& a) {
            a.canPlay = false;
            a.move = true;
            a.x = s.left;
            a.y = s.top;
            a.rotateToDestination = true;
            a.moveRotateTime = 300;
        }));
    return e;
}

// A bomb has no walk and no velocity, so it waits where it appears. Its idle run shows three
// frames in 3000 ms, one a second, which matches the 3 seconds of `removeTime`. Defeating it takes
// a hold of 1000 ms, not a tap, and letting it go off costs one life.
EnemyInfo bomb() {
    auto e = with(character(kBombType, 0, 1, 3), [](EnemyInfo& t) {
        t.increaseTime = 0;
        t.removeLifeIfNotTouched = 1;
        t.alwaysInFront = true;
        t.holdToDefeat = 1000;
        t.capturedSound = KBombSlowDesarmSound;
        t.notCapturedSound = KBombExplosionSound;
    });
    e.animations = {
        anim("idle", "bomb00", 3, 3000, kOnce),
        with(anim("notCaptured", "bomb03", 2, 400, kOnce),
             [](Animation& a) {
                 a.canPlay = false;
                 // The explosion starts at a fifth of full size and, over 800 ms, grows to scale 1
                 // while it fades to alpha 0.
                 a.initialXScale = 0.2;
                 a.initialYScale = 0.2;
                 a.xScale = 1;
                 a.yScale = 1;
                 a.alpha = 0;
                 a.moveRotateTime = 800;
                 a.ease = "outQuad";
             }),
    };
    return e;
}

// One row for each bystander: the number in its artwork names, its speed in content units per 100
// ms and its capture sound. A velocity of 20 is thus 200 units a second.
struct Bystander {
    int n;
    double velocity;
    std::string_view capturedSound;
};

// clang-format off
constexpr Bystander kBystanders[] = {
    {1, 20, kNpcCopSound},
    {2,  5, kNpcLadySound},
    {3, 15, kNpcAristocratSound},
    {4,  5, kNpcDoctorSound},
    {5, 10, kNpcCatSound},
    {6, 12, kNpcDogSound},
    {7, 12, kNpcMimicSound},
};
// clang-format on

EnemyInfo bystander(const Bystander& b) {
    // The number selects the whole artwork set: 3 gives npc3_idle, npc3_walk00 and npc3_caught, so
    // a new row needs frames with those names in the shared atlas.
    const std::string npc = "npc" + std::to_string(b.n);
    // The type is what makes a tap cost a life in `Game::touch`; the template itself only gives no
    // points and no time.
    auto e = with(character(kNPCType, 0, 1, 20), [&](EnemyInfo& t) {
        t.velocity = b.velocity;
        t.increaseTime = 0;
        t.capturedSound = std::string(b.capturedSound);
    });
    e.animations = idleAndWalk(npc + "_idle", 0, kEndless, 500, npc + "_walk00", 300);
    e.animations.push_back(with(anim("captured", npc + "_caught", 1, 100, kOnce),
                                [](Animation& a) { a.canPlay = false; }));
    return e;
}

// A static's animation with the type, score and time bonus it gives while it runs.
Animation staticAnimation(Animation a, int type, int points, int increaseTime,
                          std::string_view capturedSound = {}) {
    // These fields replace the character's own when the animation starts, so the same tap can
    // score in one animation and cost a life in the next.
    a.enemyType = type;
    a.points = points;
    a.increaseTime = increaseTime;
    // Without a sound the field stays absent, which clears the one left by the previous animation;
    // an empty string would count as a sound being set.
    if (!capturedSound.empty()) a.capturedSound = std::string(capturedSound);
    return a;
}

// A peek shows its two frames three times, waits 200 ms and returns to "idle". A pass of 300 ms
// gives 900 ms of frames, and one of 1000 ms gives 3000 ms, so the prisoners leave less time for a
// tap than the cat or the worker.
Animation peek(std::string name, std::string imageName, double time) {
    return with(anim(std::move(name), std::move(imageName), 2, time, 3, 200),
                [](Animation& a) { a.nextAnimation = "idle"; });
}

// A static has no type or points of its own and, with a `removeTime` of -1, does not escape. Each
// animation must bring its type, because the rules of a tap depend on it.
EnemyInfo trashCan() {
    auto e = with(character({}, {}, 1, -1), [](EnemyInfo& t) { t.isStatic = true; });
    e.animations = {
        // animation                                         type          points time sound
        staticAnimation(anim("idle", "trashcan", 1, 0, kEndless, 1000), kRegularType, 0, 0),
        staticAnimation(peek("prisonerCan", "trashcan_prisoner00", 300), kEnemyType, 1, 2,
                        kPrisonerSound),
        staticAnimation(peek("catCan", "trashcan_cat00", 1000), kNPCType, 0, 0, kNpcCatSound),
    };
    return e;
}

EnemyInfo manhole() {
    auto e = with(character({}, {}, 1, -1), [](EnemyInfo& t) {
        t.isStatic = true;
        t.alwaysBehind = true;
    });
    // Reached by a tap on "workerManhole" through its `capturedAnimation`. It has the regular type
    // and no points, and the two vertical deltas, -10 and 10, sum to zero, so repeated captures
    // leave no net shift.
    auto caught =
        with(anim("workerCaptured", "manhole_worker_caught", 1, 500, 3, 200), [](Animation& a) {
            a.canPlay = false;
            a.nextAnimation = "idle";
            a.initialYDelta = -10;
            a.finalYDelta = 10;
        });
    e.animations = {
        // animation                                         type          points time sound
        staticAnimation(anim("idle", "manhole", 1, 0, kEndless, 1000), kRegularType, 0, 0),
        staticAnimation(peek("prisonerManhole", "manhole_prisoner00", 300), kEnemyType, 1, 2,
                        kPrisonerSound),
        with(staticAnimation(peek("workerManhole", "manhole_worker00", 1000), kNPCType, 0, 0,
                             kNpcManholeSound),
             [](Animation& a) { a.capturedAnimation = "workerCaptured"; }),
        staticAnimation(caught, kRegularType, 0, 0),
    };
    return e;
}

// The boss takes ten taps and costs no life when it leaves. It gives no points or time either, and
// its `removeTime` of 999 seconds keeps it around far longer than the 20 seconds of a walker.
EnemyInfo moth(const Screen& s) {
    auto e = with(character(kEnemyTypeBoss, 0, 10, 999), [](EnemyInfo& t) {
        t.velocity = 20;
        t.increaseTime = 0;
        t.removeLifeIfNotTouched = 0;
        t.onEnterSound = kInsectFlyingSound;
        t.capturedSound = kInsectDyingSound;
        t.hitSound = kInsectHitSound;
    });
    e.animations = {
        with(anim("flying", "moth00", 3, 200, kEndless), [](Animation& a) { a.move = true; }),
        with(anim("captured", "mothdead", 1, 10, kOnce),
             [&](Animation& a) {
                 a.canPlay = false;
                 a.move = true;
                 // The dead moth drops to 100 units below the screen. With `x` absent it keeps its
                 // current column.
                 a.y = s.bottom + 100;
                 a.rotate = true;
                 a.rotation = 30;
                 a.moveRotateTime = 500;
             }),
    };
    return e;
}

// An exit of a power-up man, reached only by name and shown once.
Animation exitOf(std::string name, std::string imageName, int framesNumber, double time) {
    return with(anim(std::move(name), std::move(imageName), framesNumber, time, kOnce),
                [](Animation& a) { a.canPlay = false; });
}

// A power-up man: its living animations, then its exit chain, which begins with "captured".
EnemyInfo powerupMan(const std::string& man, std::string_view capturedSound,
                     std::vector<Animation> exits) {
    // `increaseTime` is left absent for the caller to set, and a man without it does not touch the
    // clock. The explicit 0 for lives means that missing one costs nothing.
    auto e = with(character(kPowerupType, 0, 1, 20), [&](EnemyInfo& t) {
        t.velocity = 25;
        t.removeLifeIfNotTouched = 0;
        t.capturedSound = std::string(capturedSound);
    });
    e.animations = idleAndWalk(man + "_idle", 200, kOnce, 0, man + "_walk00", 100);
    // The exits were passed by value, so their strings can be moved out instead of copied.
    for (auto& exit : exits) e.animations.push_back(std::move(exit));
    return e;
}

// The exit destination of a power-up man's last moves.
Animation moving(Animation a, double x, double y, double time) {
    a.move = true;
    a.x = x;
    a.y = y;
    a.moveRotateTime = time;
    return a;
}

// Links two steps of an exit: the name given must be that of another animation of the same man,
// since it is looked up by name.
Animation then(Animation a, std::string next) {
    a.nextAnimation = std::move(next);
    return a;
}

// Each man's bonus is set on the template after its exits: ten seconds for the clock, one life for
// the badge, and marks on the enemies for the marker.
std::vector<EnemyInfo> powerupMen(const Screen& s) {
    auto clock = powerupMan("clockman", kPowerupClockSound,
                            {then(exitOf("captured", "clockman_get00", 2, 150), "captured2"),
                             exitOf("captured2", "clockman_get02", 3, 200)});
    clock.increaseTime = 10;

    // The second step of the badge's exit flies to the top right corner, with the frame pass and
    // the move both taking 300 ms.
    auto fly = moving(exitOf("captured2", "badgeman_fly", 1, 300), s.right, s.top, 300);
    fly.rotateToDestination = true;
    auto badge = powerupMan("badgeman", kPowerupLifeSound,
                            {then(exitOf("captured", "badgeman_get00", 4, 300), "captured2"), fly});
    badge.increaseTime = 0;
    badge.increaseLife = 1;

    // This chain has three steps: the catch, a sweep to the top left corner and one to the bottom
    // right. The last two share one frame and differ in destination.
    auto marker = powerupMan(
        "markerman", kPowerupPencilSound,
        {then(exitOf("captured", "markerman_get00", 4, 300), "captured2"),
         then(moving(exitOf("captured2", "markerman_marking", 1, 200), s.left, s.top, 200),
              "captured3"),
         moving(exitOf("captured3", "markerman_marking", 1, 200), s.right, s.bottom, 200)});
    marker.markEnemies = true;
    return {clock, badge, marker};
}

// The image is addressed by folder and extension, its descriptor by module path without one; both
// must carry the same base name.
EnemyCatalogue::Atlas loadAtlas(gv::GVUtil& util, const std::string& name) {
    const auto [sheet, descriptor] =
        util.newImageSheet(gv::Value(std::string(gameResourcesFolder) + name + ".png"),
                           gv::Value(std::string(gameResourcesPath) + name));
    return {sheet, descriptor};
}

}  // namespace

// The screen metrics are read once for the whole set, so they must be valid before this is called.
// The order within each list is the order `itemInfo` returns.
Templates EnemyCatalogue::templates() {
    const Screen s = game::screen();
    std::vector<EnemyInfo> bystanders;
    for (const auto& b : kBystanders) bystanders.push_back(bystander(b));
    return {
        {std::string(EnemyIdNormal), {prisoner(s)}},
        {std::string(EnemyIdBomb), {bomb()}},
        {std::string(EnemyIdSpecial), bystanders},
        {std::string(EnemyIdStatic), {trashCan(), manhole()}},
        {std::string(enemyIdBoss), {moth(s)}},
        {std::string(enemyIdPowerup), powerupMen(s)},
    };
}

// A missing descriptor, a missing index table and an unknown name all end in the same empty
// result, so a caller needs one test.
std::optional<std::size_t> EnemyCatalogue::Atlas::frameIndex(const std::string& name) const {
    const auto index = descriptor ? descriptor->table("frameIndex") : nullptr;
    const auto n = index ? index->number(name) : std::nullopt;
    if (!n) return std::nullopt;
    return static_cast<std::size_t>(*n);
}

// The utility is checked before use because all three atlases are loaded through it.
EnemyCatalogue::EnemyCatalogue() {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    gv::check(util != nullptr, "Enemy", "load", "GVUtil could not be loaded");
    enemies_ = loadAtlas(*util, "Enemies-sheet");
    bombs_ = loadAtlas(*util, "Enemies2-sheet");
    powerups_ = loadAtlas(*util, "Buffs");
    templates_ = templates();
}

// Goes through the module loader under the path that `Game::load` requires, so the callers share
// the loaded catalogue instead of building another.
std::shared_ptr<EnemyCatalogue> EnemyCatalogue::get() {
    const auto catalogue =
        platform::requireAs<EnemyCatalogue>(std::string(gameScreenPath) + "Enemy");
    gv::check(catalogue != nullptr, "Enemy", "get", "the character catalogue did not load");
    return catalogue;
}

// The empty list is ruled out first because the draw needs at least one entry. The draw runs from
// 1 to n and the subtraction makes it an index: seven bystanders give 1 to 7, hence 0 to 6.
std::optional<EnemyInfo> EnemyCatalogue::sortItemInfo(std::string_view id) const {
    const auto it = templates_.find(id);
    if (it == templates_.end() || it->second.empty()) return std::nullopt;
    const auto n = static_cast<double>(it->second.size());
    return it->second[static_cast<std::size_t>(game::randomInteger(1, n) - 1)];
}

std::optional<std::vector<EnemyInfo>> EnemyCatalogue::itemInfo(std::string_view id) const {
    const auto it = templates_.find(id);
    if (it == templates_.end()) return std::nullopt;
    return it->second;
}

// An absent type equals neither constant, so a static that has not started an animation falls
// through to the shared atlas.
const EnemyCatalogue::Atlas& EnemyCatalogue::atlasFor(std::optional<int> enemyType) const {
    if (enemyType == kBombType) return bombs_;
    if (enemyType == kPowerupType) return powerups_;
    return enemies_;
}

}  // namespace zorvane
