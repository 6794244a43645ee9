#pragma once
// A page context over a fresh shipped database (empty history unless a test adds
// draws), with scripted prompts: the condition and bet pages are built on it alone.

#include "pages/page.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"

namespace pk::test {

struct PageFixture {
    TempDb t = TempDb::make();
    Databases dbs;
    NumberAttributes attributes;
    ScriptedPrompt prompt;
    PageContext context{dbs, attributes, prompt, {}, {}, {}, {}, {}};

    PageFixture();
    ~PageFixture();
    // Twelve draws 2020001..2020012, so the analysis of the next issue has a history.
    void addHistory();
};

} // namespace pk::test
