#pragma once
// Where the game is played: every lancer swings and flies in one plane of constant z.

namespace lancer::game_core {

/// World z of the play plane: a landed lancer's pivot lies on it, and the level's objects default to it.
inline constexpr float kPlayPlaneZ = -4.17f;

}  // namespace lancer::game_core
