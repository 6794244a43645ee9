/*
 * Keeps the allowed values of each condition in 参数表, where condition k owns codes
 * k*1000..k*1000+999 and a 值 above 0 allows that value. `SetConditionRange` writes a range,
 * `LoadAllowedValues` reads a block into 1000 flags, and `DescribeConditionValues` turns those
 * flags into the label text. `EditConditionRange` runs the write and the relabelling inside one
 * transaction and reports the outcome through the prompt service.
 */
#include "engine/conditiontable.h"

#include "engine/conditions.h"
#include "platform/numbertext.h"

namespace pk {

bool IsAllowedCodeValue(const QVariant& value) {
    if (value.isNull()) return false;
    bool ok = false;
    // Text that does not convert to a number gives ok false and is not allowed, and neither is 0
    // or a negative value: "1" allows, "0" does not.
    const qlonglong n = value.toLongLong(&ok);
    return ok && n > 0;
}

bool SetConditionRange(Db& db, int k, qint64 low, qint64 high, bool add) {
    if (k < 1 || k > kConditionCount) return false;
    // Only codes k*1000 .. k*1000+999 belong to condition k.
    if (low < 0 || high > 999 || low > high) return false;
    const qint64 base = qint64(k) * 1000;
    const qint64 inRange = db.scalar(QStringLiteral("SELECT count(*) FROM 参数表 WHERE 参数>=? AND 参数<=?"),
                                     {base + low, base + high}, 0)
                               .toLongLong();
    // Returning here, before the transaction, means a range with no stored code leaves the block
    // uncleared even in replace mode.
    if (inRange == 0) return false;

    Transaction t(db);
    // In replace mode the whole block is cleared first. Because the clearing and the setting share
    // one transaction, they are committed together.
    if (!add) db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>=? AND 参数<?"), {base, base + 1000});
    db.exec(QStringLiteral("UPDATE 参数表 SET 值=1 WHERE 参数>=? AND 参数<=?"), {base + low, base + high});
    t.commit();
    return true;
}

std::array<bool, 1000> LoadAllowedValues(Db& db, int k) {
    std::array<bool, 1000> allowed{};
    const qint64 base = qint64(k) * 1000;
    Query q = db.exec(QStringLiteral("SELECT 参数,值 FROM 参数表 WHERE 参数>=? AND 参数<?"), {base, base + 1000});
    while (q.next()) {
        // The code minus the base gives the value. Codes with no row keep the initial false.
        const qint64 v = q.value(0).toLongLong() - base;
        if (v >= 0 && v < 1000) allowed[static_cast<size_t>(v)] = IsAllowedCodeValue(q.value(1));
    }
    return allowed;
}

QString DescribeConditionValues(Db& db, int k) {
    if (k < 1 || k > kConditionCount) return {};
    const std::array<bool, 1000> allowed = LoadAllowedValues(db, k);
    QStringList runs;
    for (size_t v = 0; v < allowed.size(); ++v) {
        if (!allowed[v]) continue;
        const size_t start = v;
        while (v + 1 < allowed.size() && allowed[v + 1]) ++v;
        runs << (start == v ? QString::number(start)
                            : QString::number(start) + QStringLiteral("≤值≤") + QString::number(v));
    }
    return runs.join(QStringLiteral(" 或 "));
}

BoundTexts ShowConditionRange(int k) {
    const ConditionInfo& c = conditionInfo(k);
    return {QString::number(c.defaultLow), QString::number(c.defaultHigh)};
}

ConditionEdit EditConditionRange(Db& db, Prompt& prompt, int k, int button, const QString& lowText,
                                 const QString& highText) {
    ConditionEdit r;
    // Buttons 2 and 3, or any other index, return with `handled` false and show nothing.
    if (button != 0 && button != 1) return r;
    r.handled = true;
    const bool add = button == 1;
    const QString caption = add ? QStringLiteral("增加条件") : QStringLiteral("修改条件");
    try {
        // The new label is read in the same stage as the range: a failed read undoes
        // the range too, so the label and the stored setting never disagree.
        Transaction t(db);
        r.changed = SetConditionRange(db, k, LeadingNumber(lowText), LeadingNumber(highText), add);
        // The label is recomputed only when the table changed, so an unchanged setting returns an
        // empty label.
        if (r.changed) r.label = DescribeConditionValues(db, k);
        t.commit();
    } catch (const DbError& e) {
        // The stage is undone: the setting stays as it was.
        r.changed = false;
        r.label.clear();
        // The box shows the caption, the not-stored text and then the database's reason on its own
        // line, for example "修改条件失败！数据库出错,条件设置没有改动。" followed by the reason.
        r.message = caption + QString::fromUtf16(kConditionEditNotStored) + QStringLiteral("\r\n") + e.message();
        prompt.message(r.message, BoxIcon::Critical);
        return r;
    }
    // A refused range is not an error: it still shows an Information box, using the failed text.
    r.message = caption + QString::fromUtf16(r.changed ? kConditionEditDone : kConditionEditFailed);
    prompt.message(r.message, BoxIcon::Information);
    return r;
}

QString ShowConditionSetting(Prompt& prompt, int k, const QString& labelText) {
    const QString text = QString::fromUtf16(conditionInfo(k).check) +
                         (labelText.isEmpty() ? QStringLiteral("无设置!") : labelText);
    prompt.message(text);
    return text;
}

} // namespace pk
