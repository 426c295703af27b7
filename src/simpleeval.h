#ifndef ZUGWERK_SIMPLEEVAL_H
#define ZUGWERK_SIMPLEEVAL_H

#include "evaluator.h"

namespace Chess {

// The evaluator of every game: king tropism of queen and rooks, the squares
// each side reaches and giving check, plus material and pawn advance, all
// weighted alike (one unit is worth 100). It has no weights and no state.
class SimpleEval : public Evaluator {
public:
    SimpleEval() {}
    ~SimpleEval() override;

    int presortValue(Field& f) override;
    int evaluate(Field& f) override;
    bool isUsable() override;

    // No weights to tune: these change nothing, breed nothing, write nothing.
    void mutate(int range) override;
    Evaluator* crossover(Evaluator* other) override;
    void save(const std::string& filename) override;

    // Nearness of the side's queen and rooks to the enemy king.
    int kingTropism(Field& f, int color);
    // Squares the side reaches, enemy-held ones counting twice.
    int mobility(Field& f, int color);
    // 1 when the side attacks (or has taken) the enemy king.
    int givesCheck(Field& f, int color);
};

} // namespace Chess

#endif
