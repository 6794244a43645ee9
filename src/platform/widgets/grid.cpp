/*
 * Shows a source model through a Formats identity proxy, which answers colour, bold, centring and
 * lock per cell from a table of resolved column formats. Formats are kept in one list, by position
 * or by case-insensitive field name, and merge member by member, so settings made before a column
 * exists wait for a source that has it. applyFormats resolves every column into cache_, sets
 * widths and hidden columns on the view, and repaints through the proxy. The proxy's reset and
 * column signals clear cacheValid_ before a change and run applyFormats after it, so no stale
 * table is read in between. Tab, Ctrl+Tab and Tab from a cell editor move focus out of the grid.
 */
#include "platform/widgets/grid.h"

#include "platform/widgets/units.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace pk {

// Answers the display roles from the grid's column formats and strips the
// editable flag from locked columns; everything else passes through.
class DataGrid::Formats : public QIdentityProxyModel {
public:
    // Parented to the grid, so the proxy is deleted with it.
    Formats(DataGrid* grid) : QIdentityProxyModel(grid), grid_(grid) {}

    // Only the four styling roles look at the format, and only a set member answers; the rest
    // falls through to the source. A bold format set to false still returns a font, with bold off,
    // whereas centred set to false falls through to the source's alignment.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
        case Qt::TextAlignmentRole: {
            const ColumnFormat& f = grid_->cached(index.column());
            if (role == Qt::BackgroundRole && f.backColor) return QBrush(colorFromRaw(*f.backColor));
            if (role == Qt::ForegroundRole && f.foreColor) return QBrush(colorFromRaw(*f.foreColor));
            if (role == Qt::FontRole && f.bold) {
                QFont font = grid_->font();
                font.setBold(*f.bold);
                return font;
            }
            if (role == Qt::TextAlignmentRole && f.centred && *f.centred)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            break;
        }
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }

    // A lock only removes editability: locked set to false leaves whatever the source allows.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags fl = QIdentityProxyModel::flags(index);
        const ColumnFormat& f = grid_->cached(index.column());
        if (f.locked && *f.locked) fl &= ~Qt::ItemIsEditable;
        return fl;
    }

    // One dataChanged over the whole table makes every view repaint with the new formats; an empty
    // model emits nothing.
    void changed() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    DataGrid* grid_;
};

namespace {
// Only members set in `f` overwrite, so setColumnBold then setColumnLocked on one column keeps
// both; a member once set stays set until clearFormats.
void merge(ColumnFormat& into, const ColumnFormat& f) {
    if (f.widthTwips) into.widthTwips = f.widthTwips;
    if (f.backColor) into.backColor = f.backColor;
    if (f.foreColor) into.foreColor = f.foreColor;
    if (f.bold) into.bold = f.bold;
    if (f.centred) into.centred = f.centred;
    if (f.locked) into.locked = f.locked;
    if (f.visible) into.visible = f.visible;
}
} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), proxy_(new Formats(this)) {
    // The base class's setModel is called directly, because this class's own override would take
    // the proxy as a new source.
    QTableView::setModel(proxy_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab belongs to the window's controls, not to the cells: a keyboard player
    // must be able to leave the grid.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Rows get 4 pixels above the header's minimum section height.
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    // A new source, a re-query or new columns: the formats go on again.
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cacheValid_ = false; });
    connect(proxy_, &QAbstractItemModel::columnsAboutToBeInserted, this, [this] { cacheValid_ = false; });
    connect(proxy_, &QAbstractItemModel::columnsAboutToBeRemoved, this, [this] { cacheValid_ = false; });
    connect(proxy_, &QAbstractItemModel::modelReset, this, &DataGrid::applyFormats);
    connect(proxy_, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyFormats);
    connect(proxy_, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyFormats);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &DataGrid::applyFormats);
}

DataGrid::~DataGrid() = default;

void DataGrid::setSource(QAbstractItemModel* source) {
    // Setting the current source again changes no model; the kept formats are only applied again.
    if (source == proxy_->sourceModel()) {
        applyFormats();
        return;
    }
    proxy_->setSourceModel(source);  // resets the proxy, which applies the formats
}

QAbstractItemModel* DataGrid::source() const { return proxy_->sourceModel(); }

void DataGrid::setModel(QAbstractItemModel* model) {
    // Taking the proxy as its own source is refused.
    if (model == proxy_) return;
    setSource(model);
}

// Finds or appends the entry for a position. Position entries and name entries share kept_, told
// apart by whether position is set, so column 2 and a field named "2" never meet.
DataGrid::Kept& DataGrid::kept(int column) {
    for (Kept& k : kept_)
        if (k.position && *k.position == column) return k;
    kept_.push_back({column, {}, {}});
    return kept_.back();
}

// Names match case-insensitively, so "Draw" and "draw" share one entry.
DataGrid::Kept& DataGrid::kept(const QString& name) {
    for (Kept& k : kept_)
        if (!k.position && k.name.compare(name, Qt::CaseInsensitive) == 0) return k;
    kept_.push_back({std::nullopt, name, {}});
    return kept_.back();
}

// Looks up without appending; nullptr when nothing was set for that column.
const DataGrid::Kept* DataGrid::findKept(int column) const {
    for (const Kept& k : kept_)
        if (k.position && *k.position == column) return &k;
    return nullptr;
}

const DataGrid::Kept* DataGrid::findKept(const QString& name) const {
    for (const Kept& k : kept_)
        if (!k.position && k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

ColumnFormat DataGrid::format(int column) const { return resolved(column); }

// A column present in the source also gets its position settings; an absent one returns its name's
// kept format alone, or an empty format.
ColumnFormat DataGrid::format(const QString& name) const {
    const int pos = columnOf(name);
    if (pos >= 0) return resolved(pos);
    const Kept* k = findKept(name);
    return k ? k->format : ColumnFormat{};
}

ColumnFormat DataGrid::resolved(int position) const {
    // Settings made by position and by name both hold; later settings win
    // within each, and a name's settings are applied over the position's.
    ColumnFormat f;
    if (const Kept* k = findKept(position)) merge(f, k->format);
    const QString name = fieldName(position);
    if (!name.isEmpty())
        if (const Kept* k = findKept(name)) merge(f, k->format);
    return f;
}

// Outside the table, or while cacheValid_ is false, the format is resolved into a per-thread
// scratch value whose reference is overwritten by the next such call on that thread.
const ColumnFormat& DataGrid::cached(int position) const {
    if (cacheValid_ && position >= 0 && position < int(cache_.size())) return cache_[size_t(position)];
    static thread_local ColumnFormat scratch;
    scratch = resolved(position);
    return scratch;
}

// A query model's record names the field; otherwise, or when that name is empty, the header text
// is used. Out-of-range positions give an empty name, so only position settings apply there.
QString DataGrid::fieldName(int position) const {
    const QAbstractItemModel* m = proxy_->sourceModel();
    if (!m || position < 0 || position >= m->columnCount()) return {};
    if (auto* q = qobject_cast<const QSqlQueryModel*>(m)) {
        const QString n = q->record().fieldName(position);
        if (!n.isEmpty()) return n;
    }
    return m->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The query record is asked first, then the header texts case-insensitively; the first matching
// column wins.
int DataGrid::columnOf(const QString& name) const {
    const QAbstractItemModel* m = proxy_->sourceModel();
    if (!m) return -1;
    if (auto* q = qobject_cast<const QSqlQueryModel*>(m)) {
        const int i = q->record().indexOf(name);
        if (i >= 0) return i;
    }
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Merges into the kept entry and then applies every column again, not just this one.
void DataGrid::setFormat(int column, const ColumnFormat& f) {
    merge(kept(column).format, f);
    applyFormats();
}

void DataGrid::setFormat(const QString& name, const ColumnFormat& f) {
    merge(kept(name).format, f);
    applyFormats();
}

// Each generated setter builds a format with a single member set, so the merge changes only that
// member; setColumnBold("Draw", true) leaves the width, colours and lock of "Draw" as they were.
#define PK_GRID_SETTER(fn, member, type)                                              \
    void DataGrid::fn(int column, type v) {                                           \
        ColumnFormat f;                                                               \
        f.member = v;                                                                 \
        setFormat(column, f);                                                         \
    }                                                                                 \
    void DataGrid::fn(const QString& name, type v) {                                  \
        ColumnFormat f;                                                               \
        f.member = v;                                                                 \
        setFormat(name, f);                                                           \
    }
PK_GRID_SETTER(setColumnWidthTwips, widthTwips, int)
PK_GRID_SETTER(setColumnBackColor, backColor, quint32)
PK_GRID_SETTER(setColumnForeColor, foreColor, quint32)
PK_GRID_SETTER(setColumnBold, bold, bool)
PK_GRID_SETTER(setColumnCentred, centred, bool)
PK_GRID_SETTER(setColumnLocked, locked, bool)
PK_GRID_SETTER(setColumnVisible, visible, bool)
#undef PK_GRID_SETTER

void DataGrid::clearFormats() {
    // Columns the formats hid are shown again by applyFormats; widths already given to the view
    // stay.
    kept_.clear();
    applyFormats();
}

void DataGrid::applyFormats() {
    const int n = proxy_->columnCount();
    cache_.clear();
    cache_.reserve(size_t(n));
    for (int c = 0; c < n; ++c) cache_.push_back(resolved(c));
    cacheValid_ = true;
    // The view keeps hidden positions across a reset; what the formats hid for
    // the previous columns comes back first.
    for (int c : hiddenByFormat_)
        if (c < n) setColumnHidden(c, false);
    hiddenByFormat_.clear();
    for (int c = 0; c < n; ++c) {
        const ColumnFormat& f = cache_[size_t(c)];
        if (f.widthTwips) {
            // Negative results from the twips conversion are clamped to 0 pixels.
            const int px = std::max(0, twipsToPixels(*f.widthTwips));
            // The header never makes a section narrower than its minimum: a narrow width lowers it.
            if (px < horizontalHeader()->minimumSectionSize()) horizontalHeader()->setMinimumSectionSize(px);
            setColumnWidth(c, px);
        }
        // Only a set visibility acts: true shows the column, and false hides it and records it so
        // the next apply can undo it. Columns hidden some other way are not recorded and stay
        // hidden.
        if (f.visible) {
            setColumnHidden(c, !*f.visible);
            if (!*f.visible) hiddenByFormat_.push_back(c);
        }
    }
    // Colours, fonts and locks are answered by the proxy; repaint with them.
    proxy_->changed();
    viewport()->update();
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    // Ctrl+Tab is the usual way out of a control that keeps Tab; here it goes where Tab goes.
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    // Ctrl+Tab goes forward; Ctrl+Shift+Tab and Ctrl+Backtab go back. Combinations with Alt or
    // Meta, and plain Tab, go to the table view.
    if (tab && (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab in a cell editor: the text stays in the cell (the delegate has handed it
    // over) and the focus leaves the grid, as Tab on the grid itself does.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Closing with NoHint keeps the view from opening the next cell's editor before the focus
        // moves on.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

int DataGrid::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Read through the proxy as display text; a hidden column is still read. Invalid when there is no
// current row or no such column.
QVariant DataGrid::currentValue(const QString& name) const {
    const int row = currentRow();
    const int col = columnOf(name);
    if (row < 0 || col < 0) return {};
    return proxy_->index(row, col).data(Qt::DisplayRole);
}

QString DataGrid::currentText(const QString& name) const {
    const QVariant v = currentValue(name);
    // A null value gives an empty string rather than its string conversion.
    return v.isNull() ? QString() : v.toString();
}

void DataGrid::commitPendingEdit() {
    // An open cell editor hands its text to the model now; a read-only query
    // model has nothing pending.
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return;
    if (state() == QAbstractItemView::EditingState) {
        // The open editor is taken to be the focus widget inside the grid; when focus is elsewhere
        // nothing is committed, but the source is still asked to submit.
        QWidget* w = focusWidget();
        if (w && w != this && isAncestorOf(w)) {
            commitData(w);
            closeEditor(w, QAbstractItemDelegate::NoHint);
        }
    }
    if (QAbstractItemModel* m = proxy_->sourceModel()) m->submit();
}

// Row 0 at its first visible column; when every column is hidden, column 0. An existing current
// index, or an empty table, is left as it is.
void DataGrid::ensureCurrentRow() {
    if (currentIndex().isValid()) return;
    if (proxy_->rowCount() == 0 || proxy_->columnCount() == 0) return;
    int col = 0;
    while (col < proxy_->columnCount() && isColumnHidden(col)) ++col;
    if (col >= proxy_->columnCount()) col = 0;
    setCurrentIndex(proxy_->index(0, col));
}

} // namespace pk
