#include "simpleeval.h"

#include <algorithm>
#include <cstdlib>

#include "Field.h"

namespace Chess {

SimpleEval::~SimpleEval() {}

int SimpleEval::presortValue(Field& f)
{
    return evaluate(f);
}

int SimpleEval::evaluate(Field& f)
{
    int black = kingTropism(f, BLACK) + mobility(f, BLACK) + givesCheck(f, BLACK);
    int white = kingTropism(f, WHITE) + mobility(f, WHITE) + givesCheck(f, WHITE);

    // The incremental bookkeeping of the position must match a full recount.
    ZW_ASSERT((f.v_figure(WHITE)-f.v_figure(BLACK)) == f.figurebalance);
    ZW_ASSERT((f.v_pawnpos(WHITE)-f.v_pawnpos(BLACK)) == f.pawnbalance);
    ZW_ASSERT(f.hashcode == f.calcHash());

    return ((white - black) + f.figurebalance + f.pawnbalance) * 100;
}

bool SimpleEval::isUsable()
{
    return true;
}

void SimpleEval::mutate(int) {}

Evaluator* SimpleEval::crossover(Evaluator*)
{
    return nullptr;
}

void SimpleEval::save(const std::string&) {}

int SimpleEval::kingTropism(Field& f, int color)
{
    // A captured king keeps its last square, which is used as well.
    Position king = f.getPosition(otherColor(color));
    // 23 is what capturing the queen (5) and both rooks (9 each) takes away,
    // so that a captured piece contributes nothing.
    int t = 23;

    int queen = color + QUEEN;
    if (f.isCaptured(queen)) {
        t -= 5;
    } else {
        Position q = f.getPosition(queen);
        t += 2 - std::min(q.x - king.x, q.y - king.y);
    }

    for (int rook : {color + ROOK1, color + ROOK2}) {
        if (f.isCaptured(rook)) {
            t -= 9;
        } else {
            Position r = f.getPosition(rook);
            t += 5 - (std::abs(r.x - king.x) + std::abs(r.y - king.y));
        }
    }
    return t;
}

int SimpleEval::mobility(Field& f, int color)
{
    f.checkCodeField();
    uint32_t mask = colorMask(color);
    // Ids of the other colour lie from enemy to enemy + 15; NONE does not.
    unsigned enemy = otherColor(color);
    int count = 0;
    // Counted without branches: the loop is the evaluator's innermost work.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            int reached = (f.codefield[x][y] & mask) != 0;
            int holdsEnemy = static_cast<unsigned>(f.chessfield[x][y]) - enemy < 16u;
            count += reached + (reached & holdsEnemy);
        }
    }
    return count;
}

int SimpleEval::givesCheck(Field& f, int color)
{
    return f.isCheck(otherColor(color)) ? 1 : 0;
}

} // namespace Chess
