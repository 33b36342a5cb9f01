/*
 * Computes the slope once: (0, 10) to (2, 20) stores 5.
 */
#include "feedback/equation_of_line.h"

EquationOfLine::EquationOfLine(float minX, float maxX, float minY, float maxY)
    : _tempKoef((maxY - minY) / (maxX - minX)), _minY(minY), _maxY(maxY), _minX(minX), _maxX(maxX) {}
