// EquationOfLine: the straight line through (minX, minY) and (maxX, maxY), read anywhere on it
// (not clamped). Equal minX and maxX are not supported.
#pragma once

class EquationOfLine {
public:
    EquationOfLine() = default;
    EquationOfLine(float minX, float maxX, float minY, float maxY);

    float GetValue(float x) const { return _minY + (x - _minX) * _tempKoef; }

    float _tempKoef = 0;
    float _minY = 0;
    float _maxY = 0;
    float _minX = 0;
    float _maxX = 0;
};
