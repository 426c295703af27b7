/*
 * Defines debuglevel; its start value 3 turns on both the move and the board print-outs.
 */
#include "DataTypes.h"

int debuglevel = 3;
