#pragma once
// A multiplier gate: a launched lancer that passes it makes copies of the player's lancer template,
// fanned out around its heading, each launched at once along its own free direction.

#include "platform/engine/component.h"

namespace lancer::engine {
class Transform;
}

namespace lancer::lancers {

/// On a trigger object on one of the lancers' `mulitplierLayer` layers. Spent by the first pass: the
/// gate's object is deactivated. Main thread (the lancer's trigger contact, in the fixed step).
class Multiplier : public engine::Component {
 public:
  /// Degrees between neighbouring copies.
  float multiPlayerDistance = 10;
  /// Lancers after the gate, the passing one included: multiplayerFactor - 1 copies are made.
  int multiplayerFactor = 2;

  /// Creates the copies from GameManager::Instance's playerTemplate at `playerPos`'s position, turned
  /// +d, -d, +2d, -2d, ... degrees (d = multiPlayerDistance) from `playerRotation` about z, and launches
  /// each pivoting on face `ArrowPos` (1 top, 0 bottom). Then deactivates the gate. Without a game
  /// manager or a template no copy is made, but the gate is still spent.
  void GeneratePlayers(float playerRotation, engine::Transform* playerPos, int ArrowPos);

  /// The angle offset of copy `i` (0-based) from the passing lancer's heading, in degrees.
  float CopyOffset(int i) const;
};

}  // namespace lancer::lancers
