/*
 * Checks that SoftClipper::tanh stays within 3.6e-7 of std::tanh from -30 to 30 and reaches
 * exactly 0 and ±1. It also checks that process drives each input by 0.7 before clipping, and that
 * processMonoMix clips 0.35 times left plus right.
 */
#include "playing/SoftClipper.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SoftClipper, MatchesSinglePrecisionTanhEverywhere)
{
    for (float x = -30.0f; x <= 30.0f; x += 0.0007f)
        ASSERT_NEAR (SoftClipper::tanh (x), std::tanh (x), 3.6e-7f) << x;

    EXPECT_EQ (SoftClipper::tanh (0.0f), 0.0f);
    EXPECT_EQ (SoftClipper::tanh (1.0e6f), 1.0f);
    EXPECT_EQ (SoftClipper::tanh (-1.0e6f), -1.0f);
    EXPECT_EQ (SoftClipper::tanh (std::numeric_limits<float>::infinity()), 1.0f);
}

TEST (SoftClipper, AppliesTheDriveAndMixesMonoFromBothSides)
{
    const float left[] = { 1.0f, -2.0f, 0.0f };
    const float right[] = { 1.0f, 0.0f, 4.0f };
    float out[3];

    SoftClipper::process (left, out, 3);
    EXPECT_NEAR (out[0], 0.6044f, 1e-4f);
    EXPECT_NEAR (out[1], std::tanh (-1.4f), 4e-7f);

    // (1+1), (-2+0) and (0+4) times 0.35 give 0.7, -0.7 and 1.4.
    SoftClipper::processMonoMix (left, right, out, 3);
    EXPECT_NEAR (out[0], std::tanh (0.7f), 4e-7f);
    EXPECT_NEAR (out[1], std::tanh (-0.7f), 4e-7f);
    EXPECT_NEAR (out[2], std::tanh (1.4f), 4e-7f);
}
