// Runs a test's body inside the program's application run, where the settings store and the records are.
#pragma once

#include "x11/framework.h"

#include <gtest/gtest.h>

#include <memory>

inline void InApplication(void (*body)())
{
    struct cTestApp : cWIApplication {
        int Run() override { return body(), 0; }
        void (*body)();
    };
    auto application = std::make_unique<cTestApp>();
    application->body = body;
    EXPECT_EQ(RunApplication(std::move(application), nullptr, 0, nullptr, nullptr, "pyx"), 0);
}
