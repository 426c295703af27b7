#include "Field.h"

#include <cstring>
#include <iostream>

#include "evaluator.h"
#include "memmanager.h"

// The move templates are small and called some 150 times for every reach
// map: they are inlined into the routine of their piece kind.
#define ZW_HOT_INLINE __attribute__((always_inline)) inline

namespace Chess {

namespace {

// The three per-figure terms that the balances and the hash sum up.
inline int materialTerm(int figure, int kind) { return FIGURE_SIGN[figure] * FIGURE_VALUE[kind]; }

// 2 on the pawn's start row, rising by one for every row it advances.
inline int pawnTerm(int figure, int y)
{
    return FIGURE_SIGN[figure] * (8 - std::abs(y - PROMOTION_ROW[figure]));
}

// Zero for every white figure, whose promotion row is 0.
inline int hashTerm(int figure, int kind, int x, int y)
{
    return PROMOTION_ROW[figure] * HASH_FACTOR[kind] * x * y * (x + y);
}

const int START_FILE[8] = {4, 3, 1, 6, 2, 5, 0, 7};
const int START_KIND[8] = {KING_MOVE,   QUEEN_MOVE,  KNIGHT_MOVE, KNIGHT_MOVE,
                           BISHOP_MOVE, BISHOP_MOVE, ROOK_MOVE,   ROOK_MOVE};

} // namespace

// --- construction, copying and set-up -----------------------------------------

Field::Field() : sortvalue(0), value(0) { reset(); }

Field::~Field() {}

void Field::reset()
{
    initFigures();
    setupChessfield();
    calcValues();
    validcodefield = false;
    blackshortcastling = true;
    whitelongcastling = true;
}

// The reach map and lastdraw are not copied; the copy's map is stale.
Field& Field::operator=(const Field& f)
{
    CurrentColor = f.CurrentColor;
    std::memcpy(figures, f.figures, sizeof(figures));
    std::memcpy(MoveType, f.MoveType, sizeof(MoveType));
    std::memcpy(chessfield, f.chessfield, sizeof(chessfield));
    validcodefield = false;
    sortvalue = f.sortvalue;
    value = f.value;
    hashcode = f.hashcode;
    pawnbalance = f.pawnbalance;
    figurebalance = f.figurebalance;
    pawnterm = f.pawnterm;
    validpawnterm = f.validpawnterm;
    blackshortcastling = f.blackshortcastling;
    whitelongcastling = f.whitelongcastling;
    return *this;
}

void Field::initFigures()
{
    CurrentColor = WHITE;
    for (int color : {BLACK, WHITE}) {
        int backRow = color == WHITE ? 7 : 0;
        int pawnRow = color == WHITE ? 6 : 1;
        for (int index = 0; index < 8; ++index) {
            figures[color + index].set(START_FILE[index], backRow);
            MoveType[color + index] = START_KIND[index];
        }
        for (int x = 0; x < 8; ++x) {
            figures[color + PAWN[x]].set(x, pawnRow);
            MoveType[color + PAWN[x]] = PAWN_MOVE;
        }
    }
}

void Field::setupChessfield()
{
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            chessfield[x][y] = NONE;
    for (int i = 0; i < 32; ++i) {
        ZW_ASSERT(figures[i].valid());
        chessfield[figures[i].x][figures[i].y] = static_cast<unsigned short>(i);
        ZW_ASSERT(chessfield[figures[i].x][figures[i].y] < 32);
    }
}

// --- accessors ----------------------------------------------------------------

int Field::getMoveType(int x, int y)
{
    ZW_ASSERT(!(x < 0 || y < 0 || x > 7 || y > 7));
    return getMoveType(getFigure(x, y));
}

void Field::setMoveType(int x, int y, int type)
{
    ZW_ASSERT(!(x < 0 || y < 0 || x > 7 || y > 7));
    setMoveType(getFigure(x, y), type);
}

uint32_t Field::getCode(int x, int y)
{
    if (!isOnBoard(x, y))
        return 0;
    ZW_ASSERT(validcodefield == true);
    return codefield[x][y];
}

// --- balances and hash ------------------------------------------------------------

int Field::v_figure(int color)
{
    int sum = 0;
    for (int id = color; id <= color + 15; ++id)
        sum += FIGURE_VALUE[MoveType[id]];
    return sum;
}

int Field::v_pawnpos(int color)
{
    // Counted without branches (the evaluators recount on every position); a
    // captured or promoted pawn is no longer of the kind PAWN_MOVE.
    int row = promotionRow(color);
    int sum = 0;
    for (int id = PAWN[0] + color; id <= color + 15; ++id)
        sum += (MoveType[id] == PAWN_MOVE) * (8 - std::abs(figures[id].y - row));
    return sum;
}

namespace {

constexpr bool whiteFiguresHashToZero()
{
    for (int id = WHITE; id < WHITE + 16; ++id)
        if (PROMOTION_ROW[id] != 0)
            return false;
    return true;
}

} // namespace

// Only Black's figures are summed: a white figure's term has the factor
// PROMOTION_ROW 0.
int Field::calcHash()
{
    static_assert(whiteFiguresHashToZero(), "white figures add nothing to the hash");
    int sum = 0;
    for (int id = BLACK; id < BLACK + 16; ++id)
        sum += (MoveType[id] != NONE_MOVE) * hashTerm(id, MoveType[id], figures[id].x, figures[id].y);
    return sum;
}

void Field::calcValues()
{
    figurebalance = v_figure(WHITE) - v_figure(BLACK);
    pawnbalance = v_pawnpos(WHITE) - v_pawnpos(BLACK);
    validpawnterm = false;
    pawnterm = 0;
    hashcode = calcHash();
}

// --- playing moves ------------------------------------------------------------------

// Takes a figure's pawn and hash terms on a square out of the balances.
inline void Field::removeTerms(int figure, const Position& square)
{
    int kind = MoveType[figure];
    if (kind == PAWN_MOVE) {
        pawnbalance -= pawnTerm(figure, square.y);
        validpawnterm = false;
    }
    hashcode -= hashTerm(figure, kind, square.x, square.y);
}

inline void Field::addTerms(int figure, const Position& square)
{
    int kind = MoveType[figure];
    if (kind == PAWN_MOVE) {
        pawnbalance += pawnTerm(figure, square.y);
        validpawnterm = false;
    }
    hashcode += hashTerm(figure, kind, square.x, square.y);
}

// A king or castling rook that moves or is taken ends its side's castling.
inline void Field::clearCastlingRight(int figure)
{
    if (figure == BLACK + KING || figure == BLACK + ROOK2)
        blackshortcastling = false;
    if (figure == WHITE + KING || figure == WHITE + ROOK1)
        whitelongcastling = false;
}

unsigned short Field::moveFigure(const Position& pos, const Position& target)
{
    ZW_ASSERT(target.valid());
    ZW_ASSERT(pos.valid());
    unsigned short result = chessfield[target.x][target.y];
    ZW_ASSERT(result <= 32);
    unsigned short movefigure = chessfield[pos.x][pos.y];
    ZW_ASSERT(movefigure < 32);
    ZW_ASSERT(movefigure != NONE);

    if (result != NONE) {
        figurebalance -= materialTerm(result, MoveType[result]);
        removeTerms(result, target);
        clearCastlingRight(result);
        MoveType[result] = NONE_MOVE;
    }
    removeTerms(movefigure, pos);
    clearCastlingRight(movefigure);

    chessfield[target.x][target.y] = movefigure;
    chessfield[pos.x][pos.y] = NONE;
    figures[movefigure].set(target.x, target.y);
    addTerms(movefigure, target);
    return result;
}

void Field::doDraw(Draw* d)
{
    switch (d->kind) {
    case NORMAL_DRAW: {
        d->capturedfigure = moveFigure(d->from, d->to);
        if (getMoveType(d->to.x, d->to.y) == PAWN_MOVE && d->to.y == promotionRow(CurrentColor)) {
            int movefigure = chessfield[d->to.x][d->to.y];
            ZW_ASSERT(movefigure >= 0 && movefigure < 32);
            figurebalance -= materialTerm(movefigure, PAWN_MOVE);
            removeTerms(movefigure, d->to);
            setMoveType(d->to.x, d->to.y, QUEEN_MOVE);
            figurebalance += materialTerm(movefigure, QUEEN_MOVE);
            addTerms(movefigure, d->to);
        }
        break;
    }
    case BLACK_SHORT_CASTLING: {
        ZW_ASSERT(CurrentColor == BLACK);
        Position from, to;
        from.set(4, 0), to.set(6, 0);
        moveFigure(from, to);
        from.set(7, 0), to.set(5, 0);
        moveFigure(from, to);
        break;
    }
    case WHITE_LONG_CASTLING: {
        ZW_ASSERT(CurrentColor == WHITE);
        Position from, to;
        from.set(4, 7), to.set(2, 7);
        moveFigure(from, to);
        from.set(0, 7), to.set(3, 7);
        moveFigure(from, to);
        break;
    }
    }
    CurrentColor = otherColor(CurrentColor);
    validcodefield = false;
}

// --- printing ---------------------------------------------------------------------

void Field::printIndent(int n)
{
    for (int i = 0; i < n; ++i)
        std::cout << "   ";
}

void Field::print(int indent)
{
    printIndent(indent);
    std::cout << "Naechster Zug: " << (CurrentColor == WHITE ? "weiss" : "schwarz") << " Value: " << value
              << std::endl;
    printIndent(indent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned short figure = getFigure(x, y);
            if (figure == NONE)
                std::cout << "  ";
            else
                std::cout << (colorOf(figure) == WHITE ? '+' : '-') << typeLetter(getMoveType(x, y));
        }
        std::cout << std::endl;
        printIndent(indent);
    }
    std::cout << std::endl;
}

// --- evaluator hooks ----------------------------------------------------------------

void Field::presort(Evaluator* e) { sortvalue = e->presortValue(*this); }

void Field::evaluate(Evaluator* e) { value = e->evaluate(*this); }

// --- move templates -------------------------------------------------------------------

// The action for one target square (x, y) of the figure on pos.
template <int COLOR, GenerationMode MODE>
ZW_HOT_INLINE void Field::act(const Position& pos, int x, int y, unsigned short figure)
{
    if constexpr (MODE == REACH_MODE)
        codefield[x][y] |= 1u << figure;
    else
        makeChild<COLOR>(pos, x, y);
}

// Plays the move pos -> (x, y) in the pool's next entry and keeps the entry
// when it is legal.
template <int COLOR>
void Field::makeChild(const Position& pos, int x, int y)
{
    Field* child;
    Draw* move;
    memmanager->allocCopy(this, &child, &move);
    move->set(pos.x, pos.y, x, y);
    child->doDraw(move);
    child->deriveCodeField(*this, pos, move->to);
    if (child->isCheck(COLOR))
        memmanager->free();
}

// Plays a castling in the pool entry just taken, a copy of this position,
// and gives the entry back when the castling king stands attacked
// afterwards. A kept child keeps the reach map that the test computed.
template <int COLOR>
void Field::keepCastlingIfLegal(Field* child, Draw* move)
{
    child->doDraw(move);
    if (child->isCheck(COLOR))
        memmanager->free();
}

namespace {

constexpr int absolute(int v) { return v < 0 ? -v : v; }

constexpr bool isPawnPush(int dx, int dy) { return dx == 0 && absolute(dy) == 1; }
constexpr bool isDoubleStep(int dx, int dy) { return dx == 0 && absolute(dy) == 2; }
constexpr bool isPawnCapture(int dx, int dy) { return absolute(dx) == 1 && absolute(dy) == 1; }
constexpr bool isKnightJump(int dx, int dy)
{
    return (absolute(dx) == 1 && absolute(dy) == 2) || (absolute(dx) == 2 && absolute(dy) == 1);
}

// Pawns move towards growing rows for Black and falling rows for White.
constexpr bool isStepOffset(int dx, int dy, int color)
{
    int forward = color == WHITE ? -1 : +1;
    return isKnightJump(dx, dy) || ((isPawnPush(dx, dy) || isDoubleStep(dx, dy) || isPawnCapture(dx, dy)) &&
                                    (dy > 0 ? 1 : -1) == forward);
}

} // namespace

template <int DX, int DY, int COLOR, GenerationMode MODE>
ZW_HOT_INLINE void Field::tryStep(const Position& pos, unsigned short figure)
{
    static_assert(isStepOffset(DX, DY, COLOR), "not a pawn or knight step of this colour");

    // Only the bounds towards which the offset points can be crossed.
    if constexpr (DX > 0) {
        if (pos.x + DX > 7)
            return;
    } else if constexpr (DX < 0) {
        if (pos.x + DX < 0)
            return;
    }
    if constexpr (DY > 0) {
        if (pos.y + DY > 7)
            return;
    } else {
        if (pos.y + DY < 0)
            return;
    }
    Position cp;
    cp.x = pos.x + DX;
    cp.y = pos.y + DY;
    ZW_ASSERT(cp.valid());

    unsigned short target = chessfield[cp.x][cp.y];
    if constexpr (isPawnPush(DX, DY)) {
        if (target != NONE)
            return;
    } else if constexpr (isDoubleStep(DX, DY)) {
        if (target != NONE || chessfield[pos.x][pos.y + DY / 2] != NONE)
            return;
    } else if constexpr (isPawnCapture(DX, DY)) {
        if (target == NONE || (target & 16) == COLOR)
            return;
    } else {
        if (target != NONE && (target & 16) == COLOR)
            return;
    }
    act<COLOR, MODE>(pos, cp.x, cp.y, figure);
}

template <int DX, int DY, int RANGE, int COLOR, GenerationMode MODE>
ZW_HOT_INLINE void Field::tryLine(const Position& pos, unsigned short figure)
{
    static_assert((DX >= -1 && DX <= 1 && DY >= -1 && DY <= 1) && (DX != 0 || DY != 0), "not a direction");
    static_assert(RANGE == 1 || RANGE == 7, "lines have the range of a king or of a long-range piece");

    // The length is cut to the board's edge once, before the walk.
    int n = RANGE;
    if constexpr (DX > 0)
        n = std::min(n, 7 - pos.x);
    else if constexpr (DX < 0)
        n = std::min(n, pos.x);
    if constexpr (DY > 0)
        n = std::min(n, 7 - pos.y);
    else if constexpr (DY < 0)
        n = std::min(n, pos.y);
    if (n <= 0)
        return;

    // The line is straight, so with its last square every square of the walk
    // lies on the board.
    Position cp;
    cp.x = pos.x + n * DX;
    cp.y = pos.y + n * DY;
    ZW_ASSERT(cp.valid());

    int x = pos.x;
    int y = pos.y;
    for (int step = 1; step <= n; ++step) {
        x += DX;
        y += DY;
        unsigned short target = chessfield[x][y];
        if (target != NONE && (target & 16) == COLOR)
            return;
        act<COLOR, MODE>(pos, x, y, figure);
        if (target != NONE)
            return;
    }
}

// --- target routines per piece kind, in the order that fixes the children's order ---

template <int COLOR, GenerationMode MODE>
void Field::kingTargets(const Position& pos, unsigned short figure)
{
    tryLine<+1, 0, 1, COLOR, MODE>(pos, figure);
    tryLine<-1, 0, 1, COLOR, MODE>(pos, figure);
    tryLine<0, +1, 1, COLOR, MODE>(pos, figure);
    tryLine<0, -1, 1, COLOR, MODE>(pos, figure);
    tryLine<+1, +1, 1, COLOR, MODE>(pos, figure);
    tryLine<-1, +1, 1, COLOR, MODE>(pos, figure);
    tryLine<-1, -1, 1, COLOR, MODE>(pos, figure);
    tryLine<+1, -1, 1, COLOR, MODE>(pos, figure);
}

template <int COLOR, GenerationMode MODE>
void Field::rookTargets(const Position& pos, unsigned short figure)
{
    tryLine<+1, 0, 7, COLOR, MODE>(pos, figure);
    tryLine<-1, 0, 7, COLOR, MODE>(pos, figure);
    tryLine<0, +1, 7, COLOR, MODE>(pos, figure);
    tryLine<0, -1, 7, COLOR, MODE>(pos, figure);
}

template <int COLOR, GenerationMode MODE>
void Field::bishopTargets(const Position& pos, unsigned short figure)
{
    tryLine<+1, +1, 7, COLOR, MODE>(pos, figure);
    tryLine<-1, +1, 7, COLOR, MODE>(pos, figure);
    tryLine<-1, -1, 7, COLOR, MODE>(pos, figure);
    tryLine<+1, -1, 7, COLOR, MODE>(pos, figure);
}

// The queen walks the rook's lines, then the bishop's: the king's order at
// range 7.
template <int COLOR, GenerationMode MODE>
void Field::queenTargets(const Position& pos, unsigned short figure)
{
    rookTargets<COLOR, MODE>(pos, figure);
    bishopTargets<COLOR, MODE>(pos, figure);
}

template <int COLOR, GenerationMode MODE>
void Field::knightTargets(const Position& pos, unsigned short figure)
{
    tryStep<+2, +1, COLOR, MODE>(pos, figure);
    tryStep<+1, +2, COLOR, MODE>(pos, figure);
    tryStep<+2, -1, COLOR, MODE>(pos, figure);
    tryStep<+1, -2, COLOR, MODE>(pos, figure);
    tryStep<-2, +1, COLOR, MODE>(pos, figure);
    tryStep<-1, +2, COLOR, MODE>(pos, figure);
    tryStep<-2, -1, COLOR, MODE>(pos, figure);
    tryStep<-1, -2, COLOR, MODE>(pos, figure);
}

// Push, double step from the start row, then the two captures. Pawns have no
// sideways move and no en-passant capture.
template <int COLOR, GenerationMode MODE>
void Field::pawnTargets(const Position& pos, unsigned short figure)
{
    constexpr int forward = COLOR == WHITE ? -1 : +1;
    constexpr int startRow = COLOR == WHITE ? 6 : 1;
    tryStep<0, forward, COLOR, MODE>(pos, figure);
    if (pos.y == startRow)
        tryStep<0, 2 * forward, COLOR, MODE>(pos, figure);
    tryStep<+1, forward, COLOR, MODE>(pos, figure);
    tryStep<-1, forward, COLOR, MODE>(pos, figure);
}

void Field::noTargets(const Position&, unsigned short) {}

template <GenerationMode MODE>
Field::TargetRoutine Field::targetRoutine(unsigned short figure, int kind)
{
    static constexpr TargetRoutine routines[2][7] = {
        {&Field::kingTargets<BLACK, MODE>, &Field::queenTargets<BLACK, MODE>, &Field::knightTargets<BLACK, MODE>,
         &Field::bishopTargets<BLACK, MODE>, &Field::rookTargets<BLACK, MODE>, &Field::pawnTargets<BLACK, MODE>,
         &Field::noTargets},
        {&Field::kingTargets<WHITE, MODE>, &Field::queenTargets<WHITE, MODE>, &Field::knightTargets<WHITE, MODE>,
         &Field::bishopTargets<WHITE, MODE>, &Field::rookTargets<WHITE, MODE>, &Field::pawnTargets<WHITE, MODE>,
         &Field::noTargets},
    };
    if (kind < 0 || kind > NONE_MOVE)
        return &Field::noTargets;
    return routines[(figure & 16) >> 4][kind];
}

void Field::addReach(const Position& pos, unsigned short figure)
{
    (this->*targetRoutine<REACH_MODE>(figure, MoveType[figure]))(pos, figure);
}

void Field::generateFigureDraws(const Position& pos, unsigned short figure)
{
    (this->*targetRoutine<CHILD_MODE>(figure, MoveType[figure]))(pos, figure);
}

// --- reach map, check and legal moves ---------------------------------------------------

// The figures are visited in id order rather than square by square: the map
// is the same, and the fixed order of the piece kinds keeps the dispatch
// predictable.
void Field::calcCodeField()
{
    std::memset(codefield, 0, sizeof(codefield));
    for (int id = 0; id < 32; ++id) {
        if (MoveType[id] == NONE_MOVE)
            continue;
        ZW_ASSERT(chessfield[figures[id].x][figures[id].y] == id);
        addReach(figures[id], static_cast<unsigned short>(id));
    }
    validcodefield = true;
}

// --- the reach map of a child, derived from its parent's -------------------------

namespace {

// For the position whose children this thread is making: for every square,
// the figures whose targets depend on what stands there. Valid only during
// that position's generateDraws.
struct Dependents {
    const Field* position;
    uint32_t figures[8][8];
};

thread_local Dependents dependents = {nullptr, {}};

const int KING_STEPS[8][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {+1, +1}, {-1, +1}, {-1, -1}, {+1, -1}};
const int KNIGHT_JUMPS[8][2] = {{+2, +1}, {+1, +2}, {+2, -1}, {+1, -2}, {-2, +1}, {-1, +2}, {-2, -1}, {-1, -2}};
const int STRAIGHT_LINES[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};
const int DIAGONAL_LINES[4][2] = {{+1, +1}, {-1, +1}, {-1, -1}, {+1, -1}};

inline void addDependent(uint32_t (&squares)[8][8], int x, int y, uint32_t bit)
{
    if (isOnBoard(x, y))
        squares[x][y] |= bit;
}

void addStepDependents(uint32_t (&squares)[8][8], const int (&steps)[8][2], int x, int y, uint32_t bit)
{
    for (const auto& step : steps)
        addDependent(squares, x + step[0], y + step[1], bit);
}

// The squares of each line up to and including the first figure on it.
void addLineDependents(const Field& f, uint32_t (&squares)[8][8], const int (&lines)[4][2], int x, int y,
                       uint32_t bit)
{
    for (const auto& line : lines) {
        for (int cx = x + line[0], cy = y + line[1]; isOnBoard(cx, cy); cx += line[0], cy += line[1]) {
            squares[cx][cy] |= bit;
            if (f.chessfield[cx][cy] != NONE)
                break;
        }
    }
}

} // namespace

// Every figure depends on the squares that it looks at for its targets:
// along its lines up to the first figure whatever its colour, all its jump
// or king squares, and a pawn's push, double-step and capture squares.
void Field::collectDependents()
{
    dependents.position = this;
    std::memset(dependents.figures, 0, sizeof(dependents.figures));
    uint32_t(&squares)[8][8] = dependents.figures;
    for (int id = 0; id < 32; ++id) {
        int kind = MoveType[id];
        int x = figures[id].x;
        int y = figures[id].y;
        uint32_t bit = 1u << id;
        if (kind == KING_MOVE)
            addStepDependents(squares, KING_STEPS, x, y, bit);
        if (kind == KNIGHT_MOVE)
            addStepDependents(squares, KNIGHT_JUMPS, x, y, bit);
        if (kind == QUEEN_MOVE || kind == ROOK_MOVE)
            addLineDependents(*this, squares, STRAIGHT_LINES, x, y, bit);
        if (kind == QUEEN_MOVE || kind == BISHOP_MOVE)
            addLineDependents(*this, squares, DIAGONAL_LINES, x, y, bit);
        if (kind == PAWN_MOVE) {
            int ahead = y + pawnDirection(colorOf(id));
            addDependent(squares, x, ahead, bit);
            addDependent(squares, x - 1, ahead, bit);
            addDependent(squares, x + 1, ahead, bit);
            addDependent(squares, x, 2 * ahead - y, bit);
        }
    }
}

// Only the moved figure and the figures that depend on the two squares that
// the move changed get new marks; every other figure's marks are the
// parent's. The result is the map calcCodeField would compute.
void Field::deriveCodeField(const Field& parent, const Position& from, const Position& to)
{
    if (!parent.validcodefield || dependents.position != &parent) {
        calcCodeField();
        return;
    }
    unsigned short mover = chessfield[to.x][to.y];
    unsigned short taken = parent.chessfield[to.x][to.y];
    uint32_t stale = (1u << mover) | dependents.figures[from.x][from.y] | dependents.figures[to.x][to.y];
    uint32_t cleared = stale;
    if (taken != NONE)
        cleared |= 1u << taken;

    // The parent's marks without those of the stale and the taken figures.
    const uint32_t* source = &parent.codefield[0][0];
    uint32_t* words = &codefield[0][0];
    for (int i = 0; i < 64; ++i)
        words[i] = source[i] & ~cleared;
    for (uint32_t rest = stale; rest != 0; rest &= rest - 1) {
        unsigned short id = static_cast<unsigned short>(__builtin_ctz(rest));
        if (MoveType[id] != NONE_MOVE)
            addReach(figures[id], id);
    }
    validcodefield = true;
}

bool Field::canReach(int x, int y, unsigned short figure)
{
    if (figure == NONE)
        return false;
    ZW_ASSERT(validcodefield == true);
    return (codefield[x][y] >> figure) & 1u;
}

bool Field::isCheck(int color)
{
    checkCodeField();
    int king = color == BLACK ? BLACK + KING : WHITE + KING;
    return isCaptured(king) || kingAttacked(color);
}

// Whether the other side reaches the square of color's king in the (valid)
// reach map.
bool Field::kingAttacked(int color)
{
    int king = color == BLACK ? BLACK + KING : WHITE + KING;
    uint32_t enemy = color == BLACK ? WHITE_MASK : BLACK_MASK;
    return (codefield[figures[king].x][figures[king].y] & enemy) != 0;
}

bool Field::isCheck() { return isCheck(CurrentColor); }

bool Field::isKingCaptured() { return isCaptured(CurrentColor == BLACK ? BLACK + KING : WHITE + KING); }

bool Field::canBlackShortCastle()
{
    if (!blackshortcastling)
        return false;
    if (chessfield[6][0] != NONE || chessfield[5][0] != NONE)
        return false;
    checkCodeField();
    return ((codefield[6][0] | codefield[5][0] | codefield[4][0]) & WHITE_MASK) == 0;
}

bool Field::canWhiteLongCastle()
{
    if (!whitelongcastling)
        return false;
    if (chessfield[1][7] != NONE || chessfield[2][7] != NONE || chessfield[3][7] != NONE)
        return false;
    checkCodeField();
    return ((codefield[4][7] | codefield[3][7] | codefield[2][7]) & BLACK_MASK) == 0;
}

void Field::generateDraws()
{
    // The children's reach maps are derived from this one.
    checkCodeField();
    collectDependents();
    int first = CurrentColor == BLACK ? BLACK : WHITE;
    for (int id = first; id <= first + 15; ++id)
        if (!isCaptured(id))
            generateFigureDraws(figures[id], id);
    dependents.position = nullptr;

    Field* child;
    Draw* move;
    if (CurrentColor == BLACK) {
        if (canBlackShortCastle()) {
            memmanager->allocCopy(this, &child, &move);
            move->setBlackShortCastling();
            keepCastlingIfLegal<BLACK>(child, move);
        }
    } else if (canWhiteLongCastle()) {
        memmanager->allocCopy(this, &child, &move);
        move->setWhiteLongCastling();
        keepCastlingIfLegal<WHITE>(child, move);
    }
}

// Stalemate and mate first look whether the king of the side to move stands
// attacked and generate the children only when the answer can still be yes.
bool Field::isStalemate()
{
    checkCodeField();
    if (kingAttacked(CurrentColor))
        return false;
    int mark = memmanager->getCurrent();
    generateDraws();
    bool noMove = memmanager->getCurrent() == mark;
    memmanager->setCurrent(mark);
    return noMove;
}

bool Field::isMate()
{
    checkCodeField();
    int side = CurrentColor;
    if (!kingAttacked(side))
        return false;
    int mark = memmanager->getCurrent();
    generateDraws();
    int end = memmanager->getCurrent();
    for (int i = mark; i < end; ++i) {
        if (!memmanager->getFieldAt(i)->isCheck(side)) {
            memmanager->setCurrent(mark);
            return false;
        }
    }
    std::cout << "mate" << std::endl;
    memmanager->setCurrent(mark);
    return true;
}

} // namespace Chess
