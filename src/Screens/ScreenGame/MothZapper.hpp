#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

namespace zorvane {

class Enemy;
class Game;
class GameStage;

// The bug remover: a sparking zapper comes down from the top edge and the moth is carried to
// it, falls, and the zapper goes back up. Its tweens run through pauses of the round and hold
// the moth, the stage and the zapper only weakly.
class MothZapper {
public:
    // Takes the moth: it can no longer be tapped and never starts its flight. Returns the zapper.
    static platform::SpritePtr take(const std::shared_ptr<Enemy>& moth,
                                    const std::shared_ptr<GameStage>& stage,
                                    const std::shared_ptr<Game>& game);
};

}  // namespace zorvane
