#include "normaleval.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "Field.h"

namespace Chess {

namespace {

const int KINDS = 6;
const int ATTACK_WEIGHTS = KINDS * KINDS;

int clampToInt(int64_t v)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

// Bit x set when file x of row y holds a pawn id of the colour.
unsigned pawnFiles(Field& f, int y, int color)
{
    unsigned files = 0;
    for (int x = 0; x < 8; ++x)
        if (isPawnOf(f.chessfield[x][y], color))
            files |= 1u << x;
    return files;
}

} // namespace

int randomInt(int n)
{
    if (n < 2)
        return 0;
    return rand() % n;
}

NormalEval::NormalEval()
    : dame_value(100), turm1_value(100), turm2_value(100), springer1_value(0),
      springer2_value(0), laufer1_value(0), laufer2_value(0), figure_value(100),
      pawn_value(50), chess_value(10), two_pawns(40), free_pawn(100), backward_pawn(50),
      mobility_value{20, 5, 3, 3, 3, 1}, notattacked_value{20, 5, 3, 3, 3, 1}
{
    // Attacks by the king count nothing, every other attack 1.
    for (int i = 0; i < KINDS; ++i)
        for (int j = 0; j < KINDS; ++j)
            attackertable[i][j] = i == KING_MOVE ? 0 : 1;
}

NormalEval::~NormalEval() {}

int NormalEval::presortValue(Field& f)
{
    return evaluate(f);
}

int NormalEval::evaluate(Field& f)
{
    int64_t side[2];
    for (int color : {BLACK, WHITE}) {
        side[color == WHITE] = tropismTerm(f, color) + attackTerm(f, color) +
                               int64_t(chess_value) * givesCheck(f, color);
    }

    // The structure term is the same whether or not it is cached, so it is
    // worked out once and both fills the cache and enters the value.
    int64_t pawns = pawnTerm(f, WHITE) - pawnTerm(f, BLACK);
    if (!f.validpawnterm) {
        f.pawnterm = clampToInt(pawns);
        f.validpawnterm = true;
    }

    // The incremental bookkeeping of the position must match a full recount.
    ZW_ASSERT((f.v_figure(WHITE)-f.v_figure(BLACK)) == f.figurebalance);
    ZW_ASSERT((f.v_pawnpos(WHITE)-f.v_pawnpos(BLACK)) == f.pawnbalance);
    ZW_ASSERT(f.hashcode == f.calcHash());

    int64_t value = (side[1] - side[0]) + int64_t(f.pawnbalance) * pawn_value +
                    int64_t(f.figurebalance) * figure_value + pawns;
    return static_cast<int>(std::max<int64_t>(-VALUE_LIMIT, std::min<int64_t>(VALUE_LIMIT, value)));
}

bool NormalEval::isUsable()
{
    return true;
}

int NormalEval::kingTropism(Field& f, int color)
{
    return clampToInt(tropismTerm(f, color));
}

int NormalEval::attackValue(Field& f, int color)
{
    return clampToInt(attackTerm(f, color));
}

int NormalEval::givesCheck(Field& f, int color)
{
    return f.isCheck(otherColor(color)) ? 1 : 0;
}

int NormalEval::pawnStructure(Field& f, int color)
{
    return clampToInt(pawnTerm(f, color));
}

int64_t NormalEval::tropismTerm(Field& f, int color) const
{
    // A captured king keeps its last square, which is used as well.
    Position king = f.getPosition(otherColor(color));

    // The base is what capturing each piece takes away again, so that a
    // captured piece contributes nothing.
    int64_t t = 5 * int64_t(dame_value) + 9 * int64_t(turm1_value) +
                5 * int64_t(springer1_value) + 9 * int64_t(turm2_value) +
                9 * int64_t(laufer1_value) + 5 * int64_t(springer2_value) +
                9 * int64_t(laufer2_value);

    // Queen and knights: the smaller of the two signed distances.
    const std::pair<int, int> diagonal[] = {
        {QUEEN, dame_value}, {KNIGHT1, springer1_value}, {KNIGHT2, springer2_value}};
    for (const auto& piece : diagonal) {
        int id = color + piece.first;
        if (f.isCaptured(id)) {
            t -= 5 * int64_t(piece.second);
        } else {
            Position p = f.getPosition(id);
            t += int64_t(piece.second) * (2 - std::min(p.x - king.x, p.y - king.y));
        }
    }

    // Rooks and bishops: the distance in files plus rows.
    const std::pair<int, int> straight[] = {{ROOK1, turm1_value},
                                            {ROOK2, turm2_value},
                                            {BISHOP1, laufer1_value},
                                            {BISHOP2, laufer2_value}};
    for (const auto& piece : straight) {
        int id = color + piece.first;
        if (f.isCaptured(id)) {
            t -= 9 * int64_t(piece.second);
        } else {
            Position p = f.getPosition(id);
            t += int64_t(piece.second) * (5 - (std::abs(p.x - king.x) + std::abs(p.y - king.y)));
        }
    }
    return t;
}

int64_t NormalEval::attackTerm(Field& f, int color) const
{
    uint32_t own = colorMask(color);
    uint32_t enemy = colorMask(otherColor(color));
    f.checkCodeField();

    int64_t attack = 0;
    int64_t reach = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            uint32_t word = f.codefield[x][y];
            uint32_t reachers = word & own;
            if (reachers == 0)
                continue;
            bool free = (word & enemy) == 0;

            int otherchessfigure = f.chessfield[x][y];
            int victim = -1; // no enemy figure on the square
            if (otherchessfigure != NONE && colorOf(otherchessfigure) != color) {
                ZW_ASSERT(0 <= otherchessfigure && otherchessfigure < 32);
                victim = f.MoveType[otherchessfigure];
            }

            // Every figure that reaches the square counts.
            for (; reachers != 0; reachers &= reachers - 1) {
                int kind = f.MoveType[__builtin_ctz(reachers)];
                reach += mobility_value[kind];
                if (free)
                    reach += notattacked_value[kind];
                if (victim >= 0)
                    attack += attackertable[kind][victim];
            }
        }
    }
    return reach + attack;
}

int64_t NormalEval::pawnTerm(Field& f, int color) const
{
    int other = otherColor(color);
    int home = promotionRow(color);
    int step = -pawnDirection(color);

    // ahead[y]: the files that hold an enemy pawn on row y or on a row
    // between y and the side's promotion row.
    unsigned ahead[8];
    int target = home;
    ZW_ASSERT(target >= 0 && target < 8);
    ahead[target] = pawnFiles(f, target, other);
    for (int i = 0; i < 7; ++i) {
        int targetnext = target + step;
        ZW_ASSERT(targetnext >= 0 && targetnext < 8);
        ahead[targetnext] = ahead[target] | pawnFiles(f, targetnext, other);
        target = targetnext;
    }

    // Every pawn id counts from its stored square, also when it has been
    // captured or promoted.
    int64_t result = 0;
    for (int p = color + PAWN[0]; p <= color + PAWN[7]; ++p) {
        int x = f.figures[p].x;
        int y = f.figures[p].y;
        if (y != 7 && isPawnOf(f.chessfield[x][y + 1], color))
            result -= two_pawns;

        unsigned neighbourhood = (7u << x >> 1) & 0xFFu; // files x - 1 to x + 1
        bool passed = (ahead[y] & neighbourhood) == 0;
        if (passed)
            result += free_pawn;
        else if (std::abs(y - home) > 3)
            result -= backward_pawn;
    }
    return result;
}

int NormalEval::centredOffset(int draw, int n)
{
    if (n < 2)
        return 0;
    int half = n / 2;
    if (n % 2 != 0)
        return draw - half; // -half .. +half
    // An even count has no middle value: leave 0 out, -half .. -1 and 1 .. +half.
    return draw < half ? draw - half : draw - half + 1;
}

void NormalEval::mutate(int range)
{
    int* slots[WEIGHT_COUNT];
    weightSlots(slots);
    for (int i = 0; i < WEIGHT_COUNT; ++i) {
        int n = i < ATTACK_WEIGHTS ? range / 5 : range;
        int offset = centredOffset(randomInt(n), n);
        *slots[i] = clampToInt(int64_t(*slots[i]) + offset);
    }
}

Evaluator* NormalEval::crossover(Evaluator* other)
{
    NormalEval* e1 = dynamic_cast<NormalEval*>(other);
    ZW_ASSERT(e1 != NULL);

    NormalEval* child = new NormalEval();
    int* mine[WEIGHT_COUNT];
    int* theirs[WEIGHT_COUNT];
    int* childs[WEIGHT_COUNT];
    weightSlots(mine);
    e1->weightSlots(theirs);
    child->weightSlots(childs);
    for (int i = 0; i < WEIGHT_COUNT; ++i)
        *childs[i] = randomInt(2) == 0 ? *theirs[i] : *mine[i];
    return child;
}

void NormalEval::save(const std::string& filename)
{
    // Failures go unreported: a file that cannot be written loses the lines.
    std::ofstream out(filename, std::ios::out | std::ios::trunc);
    int* slots[WEIGHT_COUNT];
    weightSlots(slots);
    for (int i = 0; i < WEIGHT_COUNT; ++i)
        out << weightName(i) << " = " << *slots[i] << ";" << std::endl;
}

void NormalEval::weightSlots(int* slots[WEIGHT_COUNT])
{
    int n = 0;
    for (int i = 0; i < KINDS; ++i)
        for (int j = 0; j < KINDS; ++j)
            slots[n++] = &attackertable[i][j];
    for (int* w : {&dame_value, &turm1_value, &turm2_value, &springer1_value, &springer2_value,
                   &laufer1_value, &laufer2_value, &figure_value, &pawn_value, &chess_value,
                   &two_pawns, &free_pawn, &backward_pawn})
        slots[n++] = w;
    for (int i = 0; i < KINDS; ++i) {
        slots[n++] = &mobility_value[i];
        slots[n++] = &notattacked_value[i];
    }
    ZW_ASSERT(n == WEIGHT_COUNT);
}

const std::string& NormalEval::weightName(int index)
{
    static const std::array<std::string, WEIGHT_COUNT> names = [] {
        std::array<std::string, WEIGHT_COUNT> n;
        int k = 0;
        for (int i = 0; i < KINDS; ++i)
            for (int j = 0; j < KINDS; ++j)
                n[k++] = "attackertable[" + std::to_string(i) + "][" + std::to_string(j) + "]";
        for (const char* single :
             {"dame_value", "turm1_value", "turm2_value", "springer1_value", "springer2_value",
              "laufer1_value", "laufer2_value", "figure_value", "pawn_value", "chess_value",
              "two_pawns", "free_pawn", "backward_pawn"})
            n[k++] = single;
        for (int i = 0; i < KINDS; ++i) {
            n[k++] = "mobility_value[" + std::to_string(i) + "]";
            n[k++] = "notattacked_value[" + std::to_string(i) + "]";
        }
        return n;
    }();
    return names[index];
}

} // namespace Chess
