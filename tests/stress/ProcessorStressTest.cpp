#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorStress, Placeholder) {}
