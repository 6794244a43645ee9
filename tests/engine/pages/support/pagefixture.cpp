/*
 * Points the fixture's main database at a fresh temporary database, loads number attributes from
 * it, and can add twelve fixed draws; the destructor clears that handle before the members are
 * destroyed, the temporary database last.
 */
#include "support/pagefixture.h"

#include "history/opendb.h"

namespace pk::test {

PageFixture::PageFixture() {
    dbs.main = t.db;
    attributes = LoadedAttributes(t.db);
}

PageFixture::~PageFixture() { dbs.main = Db(); }

void PageFixture::addHistory() {
    const int draws[12][5] = {{1, 2, 3, 4, 5},   {6, 7, 8, 9, 10},  {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20},
                              {21, 22, 1, 2, 3}, {4, 5, 6, 7, 8},   {9, 10, 11, 12, 13},  {14, 15, 16, 17, 18},
                              {19, 20, 21, 22, 1}, {2, 4, 6, 8, 10}, {12, 14, 16, 18, 20}, {1, 3, 5, 7, 9}};
    for (int i = 0; i < 12; ++i)
        t.addDraw(2020001 + i, {draws[i][0], draws[i][1], draws[i][2], draws[i][3], draws[i][4]});
}

} // namespace pk::test
