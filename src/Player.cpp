/*
 * Do-nothing defaults: a base player never yields a move and ignores moves.
 */
#include "Player.h"

namespace Chess {

Player::~Player() {}

int Player::startTurn() { return 0; }

Draw* Player::getDraw() { return nullptr; }

void Player::doDraw(Draw*) {}

void Player::newGame() {}

} // namespace Chess
