#pragma once

#include "tools/mkrack/RackGameMeasure.h"
#include "tools/mkrack/RackTable.h"

#include <cstdint>
#include <vector>

// The timing tables of a calibration round: the mean outcome of the measured positions near
// the end by tiles in the bag or by both racks' sizes, each cell pulled towards its table's mean
// where it saw few positions.

// Pseudo-positions that pull a sparse cell of a timing table towards its table's mean.
constexpr double kCellPrior = 30;

// A sum of outcomes and their number.
struct CMeanCell
{
    double m_sum = 0;
    int64_t m_count = 0;

    void Add(double value)
    {
        m_sum += value;
        ++m_count;
    }
    double Mean() const { return m_count ? m_sum / m_count : 0.0; }
    // The cell's mean pulled towards the prior by kCellPrior pseudo-positions.
    double Shrunk(double prior) const
    {
        return (m_sum + kCellPrior * prior) / (m_count + kCellPrior);
    }
};

// Fills the pre-endgame and timing tables of next from the measured positions.
void FillTimingTables(const std::vector<CTimingPosition>& positions, CRackTableValues* next);
