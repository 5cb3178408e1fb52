#pragma once

#include <gtest/gtest.h>

#include "automation/AutomationError.h"

// Expects `statement` to raise the automation error number `expected`.
#define EXPECT_AUTOMATION_ERROR(statement, expected)                                                                   \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << #statement " raised nothing, expected error " << (expected);                              \
        } catch (const vm::automation::AutomationError& error) {                                                       \
            EXPECT_EQ(error.number(), (expected)) << #statement;                                                       \
        }                                                                                                              \
    } while (false)
