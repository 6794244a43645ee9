#include "engine/numbermarks.h"

#include <QSqlQuery>
#include <stdexcept>

namespace pk {

namespace {
void kill(NumberMarks& marks, int n) {
    if (n < 1 || n > 22) throw std::out_of_range("number outside 1..22");
    marks[static_cast<size_t>(n - 1)].tag = QStringLiteral("Kill");
}
} // namespace

void MarkUnlikelyNumbers(Db& db, NumberMarks& marks, Progress& progress) {
    for (NumberMark& m : marks) m.tag = QStringLiteral("OK");
    // Equal scores come in stored order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT 号码 FROM 分析表 ORDER BY 开出机率 ASC, rowid ASC"));
    QList<int> numbers;
    while (Db::next(q)) numbers << q.value(0).toInt();
    if (numbers.isEmpty()) return;  // the first read fails: tags stay "OK", colours unchanged
    kill(marks, numbers[0]);
    if (numbers.size() < 2) return;  // the second read fails: colours unchanged
    kill(marks, numbers[1]);
    kill(marks, numbers.last());
    for (int i = 0; i < 22; ++i) {
        NumberMark& m = marks[static_cast<size_t>(i)];
        if (m.tag == QLatin1String("OK") && m.color == NumberColorUnlikely) m.color = NumberColorFree;
        if (m.tag == QLatin1String("Kill") && m.color == NumberColorFree) m.color = NumberColorUnlikely;
        progress.step(i + 1, 22);
    }
}

} // namespace pk
