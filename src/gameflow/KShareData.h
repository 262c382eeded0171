// The ids of the game's messages (MsgBase::id). Reserved ids belong to the id space too
// and must not be given another meaning.
#pragma once

#include <cstdint>

class KShareData {
public:
    KShareData() = delete;

    // Neither offered figure fits: the game is lost.
    static constexpr int32_t MSG_LOSE_GAME = 1001;
    // Start a new game.
    static constexpr int32_t MSG_RESTART_GAME = 1002;
    static constexpr int32_t MSG_SET_COLOR = 9001;     // reserved
    static constexpr int32_t MSG_SHOW_RATE_US = 9002;  // reserved
    // The player accepted the privacy policy (data: the integer 1); nobody listens.
    static constexpr int32_t MSG_ACCEPT_LICENCE = 9003;
    static constexpr int32_t MSG_FADE_SCREEN_SHOW = 9101;  // reserved
    // Save the progress record now; data is the value for its isContinueGame.
    static constexpr int32_t MSG_SAVE_GAME = 9201;
    // The continue offer was declined or ran out.
    static constexpr int32_t MSG_LOSE_SHOW_RESULT = 9301;
    // The rewarded ad for continuing was watched with the reward granted.
    static constexpr int32_t MSG_CONTINUE_GAME_FOR_ADS = 9401;
    // A figure was placed on the board.
    static constexpr int32_t MSG_TUTORIAL_ADD_FIGURE = 9501;
};
