#pragma once
// The number analysis of one issue: hits in the last ten and five stored draws, omissions,
// the chance value from score table A, written to 分析表, and the two reference lists.

#include "history/caipiao.h"
#include "history/historywindow.h"
#include "platform/db.h"

#include <QList>
#include <QString>
#include <array>

namespace pk {

struct NumberAnalysis {
    enum class Outcome {
        Done,         // 分析表 holds the analysis of `issue`
        NoHistory,    // no stored draw below the issue: nothing was written
        BrokenTable,  // 分析表 lacks the row of a number: nothing was written
        Failed,       // a database error: nothing was written
    };
    Outcome outcome = Outcome::NoHistory;
    QString message;       // for the outcomes other than Done, in the system's words
    int issue = 0;         // the analysed issue N
    QString issueCaption;  // "第" + N + "期"

    // Index 1..22.
    NumberValues hitsTen{};    // 最近十期开出次数: the last 10 stored draws below N
    NumberValues hitsFive{};   // 最近五期开出次数: the last 5 stored draws below N
    NumberValues omissions{};  // 遗漏期数, -1 when never drawn
    NumberValues scoreA{};     // KillCOUNT
    NumberValues scoreB{};     // KillCOUNTblue
    std::array<double, 23> chance{};  // 开出机率

    // The 15 numbers of each reference list, in list order, and the texts of the two boxes.
    QList<int> listTwoThree;  // highest chance first
    QList<int> listOne;       // lowest score B first
    QString textTwoThree;     // "第N期好彩2、好彩3参考" ...
    QString textOne;          // "第N期好彩1参考" ...
};

// Analyses `issue` (0: the next issue, latest stored + 1) and writes the 22 rows of
// 分析表, keyed by 号码, in one transaction: all or nothing. A database error
// gives Outcome::Failed with the database's reason in its message.
NumberAnalysis AnalyseNumbers(Db& db, int issue, const SeededRandom& rng = DefaultSeededRandom);

// The reference-list text: title, two line breaks, each number in two digits and two blanks.
QString ReferenceListText(const QString& title, const QList<int>& numbers);

} // namespace pk
