/*
 * Default tuning hooks do nothing: no mutation, no crossover child (null), nothing saved.
 */
#include "evaluator.h"

namespace Chess {

Evaluator::~Evaluator() {}

void Evaluator::mutate(int) {}

Evaluator* Evaluator::crossover(Evaluator*) { return nullptr; }

void Evaluator::save(const std::string&) {}

} // namespace Chess
