/*
 * Supplies the desktop's network, which offers nothing, and the recording one, which stores calls
 * until a test answers them. Listeners are kept with the calls and run only from the answer
 * methods.
 */
#include "platform/services/GameNetwork.hpp"

namespace platform {

std::shared_ptr<GameNetwork> GameNetwork::createDefault(Runtime&) {
    return std::make_shared<DesktopGameNetwork>();
}

void RecordingGameNetwork::init(const std::string& network, SignInListener listener) {
    networks_.push_back(network);
    signIn_ = std::move(listener);
}

void RecordingGameNetwork::unlockAchievement(const std::string& identifier, double percentComplete,
                                             bool showsCompletionBanner, UnlockListener listener) {
    unlocks_.push_back(
        Unlock{identifier, percentComplete, showsCompletionBanner, std::move(listener), false});
}

void RecordingGameNetwork::setHighScore(const std::string& category, double value) {
    scores_.push_back(Score{category, value});
}

bool RecordingGameNetwork::answerSignIn(bool signedIn) {
    if (!signIn_) return false;
    // Called through a copy, because the listener may call init again and replace signIn_ while it
    // runs.
    auto listener = signIn_;
    listener(signedIn);
    return true;
}

bool RecordingGameNetwork::answerUnlock(bool succeeded) {
    for (std::size_t i = 0; i < unlocks_.size(); ++i) {
        if (unlocks_[i].answered) continue;
        // Marked before the listener runs, so an answerUnlock made from inside it moves on to the
        // next waiting unlock.
        unlocks_[i].answered = true;
        // The listener may unlock again, which grows the list.
        auto listener = unlocks_[i].listener;
        if (listener) listener(succeeded);
        return true;
    }
    return false;
}

}  // namespace platform
