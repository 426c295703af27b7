/*
 * Builds a default move, a normal a8-a8 move with nothing taken, and prints a move by its square
 * names.
 */
#include "Draw.h"

#include <iostream>

namespace Chess {

Draw::Draw()
{
    from.set(0, 0);
    to.set(0, 0);
    capturedfigure = NONE;
    kind = NORMAL_DRAW;
}

Draw::~Draw() {}

void Draw::print()
{
    // Row 0 prints as '8', so (4,6)-(4,4) prints e2-e4.
    std::cout << "Zug: " << static_cast<char>('a' + from.x) << static_cast<char>('8' - from.y) << "-"
              << static_cast<char>('a' + to.x) << static_cast<char>('8' - to.y) << std::endl;
}

} // namespace Chess
