#ifndef ZUGWERK_FIELD_H
#define ZUGWERK_FIELD_H

#include <cstdint>

#include "DataTypes.h"
#include "Draw.h"

namespace Chess {

class Evaluator;

// What a move template does with each target square: mark it in the reach
// map, or make the legal successor position in the position pool.
enum GenerationMode { REACH_MODE, CHILD_MODE };

// One board position with everything the rules and the computer player keep
// about it. A value of fixed size without heap data; the pool copies it by
// assignment. Boards are indexed [x][y], file first.
class Field {
public:
    bool validcodefield;
    int sortvalue;
    int value;
    bool blackshortcastling;
    bool whitelongcastling;
    int CurrentColor;
    Position figures[32];
    int MoveType[32];
    unsigned short chessfield[8][8];
    uint32_t codefield[8][8];
    int figurebalance;
    int pawnbalance;
    int pawnterm;
    bool validpawnterm;
    int hashcode;
    Draw* lastdraw;

    Field();
    Field(const Field&) = delete;
    virtual ~Field();

    void reset();
    Field& operator=(const Field& f);
    void initFigures();
    void setupChessfield();

    // --- accessors ---------------------------------------------------------
    unsigned short getFigure(int x, int y)
    {
        if (!isOnBoard(x, y))
            return NONE;
        ZW_ASSERT(chessfield[x][y] <= 32);
        return chessfield[x][y];
    }
    int getMoveType(int figure)
    {
        ZW_ASSERT(figure >= 0 && figure < 32);
        return MoveType[figure];
    }
    int getMoveType(int x, int y);
    void setMoveType(int figure, int type)
    {
        ZW_ASSERT(figure >= 0 && figure < 32);
        MoveType[figure] = type;
    }
    void setMoveType(int x, int y, int type);
    uint32_t getCode(int x, int y);
    Position getPosition(unsigned short figure) { return figures[figure]; }
    bool isCaptured(unsigned short id)
    {
        ZW_ASSERT(id < 32);
        return MoveType[id] == NONE_MOVE;
    }
    int getCurrentColor() { return CurrentColor; }
    int getValue() { return value; }
    int getSortValue() { return sortvalue; }

    // --- balances and hash, recomputed from scratch ----------------------------
    int v_figure(int color);
    int v_pawnpos(int color);
    int calcHash();
    void calcValues();

    // --- playing moves and printing ------------------------------------------
    unsigned short moveFigure(const Position& pos, const Position& target);
    void doDraw(Draw* d);
    void printIndent(int n);
    void print(int indent);

    // --- handing the position to an evaluator ----------------------------------
    void presort(Evaluator* e);
    void evaluate(Evaluator* e);

    // --- reach map, check and legal moves --------------------------------------
    void calcCodeField();
    void checkCodeField()
    {
        if (!validcodefield)
            calcCodeField();
        ZW_ASSERT(validcodefield == true);
    }
    bool canReach(int x, int y, unsigned short figure);
    bool isCheck(int color);
    bool isCheck();
    bool isKingCaptured();
    bool canBlackShortCastle();
    bool canWhiteLongCastle();
    void generateDraws();
    bool isStalemate();
    bool isMate();
    void addReach(const Position& pos, unsigned short figure);
    void generateFigureDraws(const Position& pos, unsigned short figure);

    // One square at the offset (DX, DY): pawn push, double step and capture,
    // knight jump.
    template <int DX, int DY, int COLOR, GenerationMode MODE>
    void tryStep(const Position& pos, unsigned short figure);

    // The squares along the direction (DX, DY), at most RANGE of them, up to
    // the first figure.
    template <int DX, int DY, int RANGE, int COLOR, GenerationMode MODE>
    void tryLine(const Position& pos, unsigned short figure);

private:
    // The terms that a figure contributes to the balances and the hash.
    void removeTerms(int figure, const Position& square);
    void addTerms(int figure, const Position& square);
    void clearCastlingRight(int figure);

    template <int COLOR, GenerationMode MODE>
    void act(const Position& pos, int x, int y, unsigned short figure);
    template <int COLOR>
    void makeChild(const Position& pos, int x, int y);
    template <int COLOR>
    void keepCastlingIfLegal(Field* child, Draw* move);
    // This position's reach map from its parent's, after the ordinary move
    // from -> to.
    void deriveCodeField(const Field& parent, const Position& from, const Position& to);
    // Notes, for this position, which figures depend on each square.
    void collectDependents();
    bool kingAttacked(int color);

    template <int COLOR, GenerationMode MODE> void kingTargets(const Position& pos, unsigned short figure);
    template <int COLOR, GenerationMode MODE> void queenTargets(const Position& pos, unsigned short figure);
    template <int COLOR, GenerationMode MODE> void knightTargets(const Position& pos, unsigned short figure);
    template <int COLOR, GenerationMode MODE> void bishopTargets(const Position& pos, unsigned short figure);
    template <int COLOR, GenerationMode MODE> void rookTargets(const Position& pos, unsigned short figure);
    template <int COLOR, GenerationMode MODE> void pawnTargets(const Position& pos, unsigned short figure);
    void noTargets(const Position& pos, unsigned short figure);

    // The target routines per colour (0 Black, 1 White) and piece kind.
    typedef void (Field::*TargetRoutine)(const Position&, unsigned short);
    template <GenerationMode MODE>
    static TargetRoutine targetRoutine(unsigned short figure, int kind);
};

} // namespace Chess

#endif
