#ifndef ZUGWERK_EVALUATOR_H
#define ZUGWERK_EVALUATOR_H

#include <string>

namespace Chess {

class Field;

// Judges positions for the computer player. Values are from White's point of
// view: positive favours White.
class Evaluator {
public:
    // Fitness during tuning; only the tuning procedures use it.
    int score;

    Evaluator() {}
    virtual ~Evaluator();

    // The value by which the search orders the successors of a position.
    virtual int presortValue(Field& f) = 0;
    virtual int evaluate(Field& f) = 0;
    virtual bool isUsable() = 0;

    // Tuning: change the weights at random, mix them with another evaluator's
    // (a new evaluator that the caller owns, or null), write them to a file.
    virtual void mutate(int range);
    virtual Evaluator* crossover(Evaluator* other);
    virtual void save(const std::string& filename);
};

} // namespace Chess

#endif
