#pragma once
// The grid of the history, bet, analysis and prize tables: a table view over a
// query model of the database layer, with column formats kept by position or
// by field name and applied again whenever the source changes (a new source
// brings new columns). Tab and Shift+Tab (also with Ctrl, and from an open cell
// editor) go to the next and previous control; the arrow keys move between cells.

#include <QIdentityProxyModel>
#include <QTableView>
#include <QVariant>
#include <optional>
#include <vector>

class QSqlQueryModel;

namespace pk {

// One column's settings; unset members leave the grid's defaults.
struct ColumnFormat {
    std::optional<int> widthTwips;
    std::optional<quint32> backColor;  // raw &H00BBGGRR& value
    std::optional<quint32> foreColor;
    std::optional<bool> bold;
    std::optional<bool> centred;
    std::optional<bool> locked;        // the cell cannot be edited
    std::optional<bool> visible;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The rows and columns of `source` in its order; nullptr shows nothing.
    // The grid does not own the source.
    void setSource(QAbstractItemModel* source);
    QAbstractItemModel* source() const;
    // Same as setSource (so a plain setModel also keeps the formats).
    void setModel(QAbstractItemModel* model) override;

    // Column formats, by position (from 0) or by field name. Each setter merges
    // into the column's kept format and applies it at once when the column exists.
    ColumnFormat format(int column) const;
    ColumnFormat format(const QString& name) const;
    void setFormat(int column, const ColumnFormat& f);
    void setFormat(const QString& name, const ColumnFormat& f);
    void setColumnWidthTwips(int column, int twips);
    void setColumnWidthTwips(const QString& name, int twips);
    void setColumnBackColor(int column, quint32 raw);
    void setColumnBackColor(const QString& name, quint32 raw);
    void setColumnForeColor(int column, quint32 raw);
    void setColumnForeColor(const QString& name, quint32 raw);
    void setColumnBold(int column, bool on);
    void setColumnBold(const QString& name, bool on);
    void setColumnCentred(int column, bool on);
    void setColumnCentred(const QString& name, bool on);
    void setColumnLocked(int column, bool on);
    void setColumnLocked(const QString& name, bool on);
    void setColumnVisible(int column, bool on);
    void setColumnVisible(const QString& name, bool on);
    // Forgets every kept format.
    void clearFormats();

    // Position of the field `name` in the current source, -1 when absent.
    int columnOf(const QString& name) const;
    // Text of the cell of the current row in the named column; "" when there is
    // no current row or no such column.
    QString currentText(const QString& name) const;
    QVariant currentValue(const QString& name) const;
    int currentRow() const;

    // The grid's two argument-less dispatches. commitPendingEdit closes an open
    // cell editor and hands its text to the source (a no-op over a read-only
    // query model). ensureCurrentRow makes the first row current when no row is.
    void commitPendingEdit();
    void ensureCurrentRow();
    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
    // A header cell was clicked; its column position.
    void headerClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Formats;
    struct Kept {
        std::optional<int> position;
        QString name;
        ColumnFormat format;
    };
    Kept& kept(int column);
    Kept& kept(const QString& name);
    const Kept* findKept(int column) const;
    const Kept* findKept(const QString& name) const;
    void applyFormats();
    // The merged format of the column at `position` in the current source.
    ColumnFormat resolved(int position) const;
    // The same, from the table built by applyFormats (painting asks per cell).
    const ColumnFormat& cached(int position) const;
    QString fieldName(int position) const;

    std::vector<ColumnFormat> cache_;
    std::vector<int> hiddenByFormat_;  // positions the formats hid
    bool cacheValid_ = false;

    Formats* proxy_ = nullptr;
    std::vector<Kept> kept_;
};

} // namespace pk
