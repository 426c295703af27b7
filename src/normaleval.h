#ifndef ZUGWERK_NORMALEVAL_H
#define ZUGWERK_NORMALEVAL_H

#include <cstdint>
#include <string>

#include "evaluator.h"

namespace Chess {

// A random number from 0 to n - 1 drawn with the C runtime's rand; 0 without
// drawing when n is below 2.
int randomInt(int n);

// The weighted, tunable evaluator: material, pawn advance, nearness of the
// pieces to the enemy king, what every figure reaches and attacks, giving
// check and the pawn structure, each with integer weights that tuning can
// mutate, cross and save.
//
// The weights are unbounded ints; the evaluation works in 64 bits and clamps
// its result to +-VALUE_LIMIT, so that neither extreme weights nor the
// search's negations and differences of two values can overflow.
class NormalEval : public Evaluator {
public:
    static constexpr int WEIGHT_COUNT = 61;
    static constexpr int VALUE_LIMIT = 1073741823; // INT_MAX / 2

    // Indexed by piece kind: [kind of the attacker][kind of the attacked].
    int attackertable[6][6];
    int dame_value;      // king tropism of the queen
    int turm1_value;     // ... of the rook ROOK1
    int turm2_value;     // ... of the rook ROOK2
    int springer1_value; // ... of the knight KNIGHT1
    int springer2_value; // ... of the knight KNIGHT2
    int laufer1_value;   // ... of the bishop BISHOP1
    int laufer2_value;   // ... of the bishop BISHOP2
    int figure_value;    // factor of the material balance
    int pawn_value;      // factor of the pawn-advance balance
    int chess_value;     // factor of giving check
    int two_pawns;       // penalty for two pawns on adjacent rows of a file
    int free_pawn;       // bonus for a passed pawn
    int backward_pawn;   // penalty for a pawn neither passed nor past the middle
    int mobility_value[6];    // per figure of a kind and square it reaches
    int notattacked_value[6]; // in addition where the enemy reaches nothing

    NormalEval();
    ~NormalEval() override;

    int presortValue(Field& f) override;
    int evaluate(Field& f) override;
    bool isUsable() override;

    // Adds to every weight a random offset centred on 0: at most range / 2
    // away, for the attack table at most range / 10.
    void mutate(int range) override;
    // A new evaluator (owned by the caller) taking each weight from this one
    // or from other, which must be a NormalEval.
    Evaluator* crossover(Evaluator* other) override;
    // Writes the weights, one "name = value;" line each, replacing the file.
    void save(const std::string& filename) override;

    // The terms of one side, clamped to int.
    int kingTropism(Field& f, int color);
    int attackValue(Field& f, int color);
    int givesCheck(Field& f, int color);
    int pawnStructure(Field& f, int color);

    // The offset that mutate makes of a draw from randomInt(n).
    static int centredOffset(int draw, int n);

private:
    // The weights in the fixed order of mutate, crossover and the weight file.
    void weightSlots(int* slots[WEIGHT_COUNT]);
    static const std::string& weightName(int index);

    int64_t tropismTerm(Field& f, int color) const;
    int64_t attackTerm(Field& f, int color) const;
    int64_t pawnTerm(Field& f, int color) const;
};

} // namespace Chess

#endif
