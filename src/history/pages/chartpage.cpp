#include "history/pages/chartpage.h"

#include "history/pages/chartview.h"
#include "platform/runstate.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/optiongroup.h"

#include <QButtonGroup>
#include <QLoggingCategory>
#include <QRadioButton>

namespace pk {

Q_LOGGING_CATEGORY(lcChartPage, "pk.chart")

namespace {
constexpr quint32 kStripBack = 0x00404040u;  // dark grey
constexpr quint32 kOptionText = 0x00FFFFFFu;  // white

// Spreads options first..last over the strip: equal gaps before, between and after them.
void spread(TwipRects<kChartOptionCount>& options, int first, int last, double stripWidth) {
    double total = 0;
    for (int i = first; i <= last; ++i) total = nearest(total + options[i].width);
    double gap = nearest((stripWidth - total) / (last - first + 2));
    if (gap < 0) gap = 0;
    double before = 0;
    for (int i = first; i <= last; ++i) {
        options[i].left = single(gap * (i - first + 1) + before);
        before = nearest(before + options[i].width);
    }
}
} // namespace

void ChartPage::Layout::arrange(const ShellLayout& shell) {
    const TwipRect& page = shell.FrameSub[page::ChartPage];
    MSChartOstraPic.width = single(double(page.width) - 100);
    MSChartOstraPic.height = single(double(page.height) * 0.95);
    MSChartOstraPic.top = 133;
    MSChartOstraPic.left = 50;
    PicTubiaoxiangmu.width = single(double(MSChartOstraPic.width) - 100);
    PicTubiaoxiangmu.left = single(double(MSChartOstraPic.left) + 50);
    // The strip lies over the bottom of the chart.
    PicTubiaoxiangmu.top = single(double(MSChartOstraPic.top) + MSChartOstraPic.height - PicTubiaoxiangmu.height - 50);
    spread(OptionTuli, 0, kFirstRow - 1, PicTubiaoxiangmu.width);
    spread(OptionTuli, kFirstRow, kChartOptionCount - 1, PicTubiaoxiangmu.width);
}

ChartPage::ChartPage(PageContext& context, QWidget* parent) : Page(context, page::ChartPage, parent) {
    chart_ = new ChartView(this);
    chart_->setObjectName(QStringLiteral("MSChartOstraPic"));
    chart_->setToolTip(QStringLiteral("双击图表(或按空格键)可在柱形图和折线图之间切换"));
    connect(chart_, &ChartView::toggleRequested, this, [this] { MSChartOstraPic_ToggleChartType(); });

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("PicTubiaoxiangmu"));
    strip_->setAccessibleName(QStringLiteral("图表项目"));
    strip_->setAutoFillBackground(true);
    QPalette pal = strip_->palette();
    // Options paint their background with the button colour and their caption with the text colours.
    for (QPalette::ColorRole back : {QPalette::Window, QPalette::Button})
        pal.setColor(back, colorFromRaw(kStripBack));
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(text, colorFromRaw(kOptionText));
    strip_->setPalette(pal);

    optionGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kChartOptionCount; ++i) {
        auto* o = new QRadioButton(ChartOptionCaption(i), strip_);
        o->setObjectName(indexedName("OptionTuli", i));
        o->setPalette(pal);
        o->setFont(halfWidthFont());  // the captions fit the option widths
        o->setAutoFillBackground(true);
        o->setVisible(ChartOptionVisible(i));
        optionGroup_->addButton(o, i);
        options_[static_cast<size_t>(i)] = o;
    }
    // Selected as the window is made; the chart is drawn when the page is entered.
    options_[1]->setChecked(true);
    onOptionSelected(optionGroup_, this, [this](int id) {
        try {
            OptionTuli_Click(id);
        } catch (const std::exception& e) {
            qCWarning(lcChartPage).noquote() << QStringLiteral("图表无法绘制:") << QString::fromUtf8(e.what());
        }
    });
}

ChartPage::~ChartPage() = default;

void ChartPage::arrange(const ShellLayout& shell) {
    layout_.arrange(shell);
    place(chart_, layout_.MSChartOstraPic);
    place(strip_, layout_.PicTubiaoxiangmu);
    for (int i = 0; i < kChartOptionCount; ++i) place(options_[static_cast<size_t>(i)], layout_.OptionTuli[i]);
    // The plot and its labels stay above the strip.
    chart_->setBottomMargin(toPixels(double(layout_.PicTubiaoxiangmu.height) + 50) + 8);
}

void ChartPage::enter() {
    for (int i = 0; i < kChartOptionCount; ++i)
        if (options_[static_cast<size_t>(i)]->isChecked()) {
            OptionTuli_Click(i);
            break;
        }
    {
        runstate::HoldingProgress progress;  // inside the recount's transaction
        RecountCustomZones(context().dbs.main, context().attributes, progress);
    }
    if (context().showHistoryAgain) context().showHistoryAgain();
}

void ChartPage::release() {
    data_ = ChartData{};
    type_ = 0;
    render();
}

QString ChartPage::chartTitle() const { return data_.title; }

void ChartPage::OptionTuli_Click(int index) {
    if (index < 0 || index >= kChartOptionCount) return;
    ChartData d = DrawChart(context().dbs.main, context().attributes, index);
    // A custom zone without numbers is told first; its chart follows all the same.
    // Without any draw there is nothing to tell.
    if (index >= 14 && !d.empty() && context().zoneCount[static_cast<size_t>(index - 14)] < 1)
        context().prompt.message(EmptyZoneNotice(index - 14), BoxIcon::Information);
    data_ = std::move(d);
    type_ = data_.chartType;
    render();
}

void ChartPage::MSChartOstraPic_ToggleChartType() {
    type_ = type_ == kChartBars ? kChartLines : kChartBars;
    render();
}

void ChartPage::render() { chart_->showData(data_.title, data_.points, type_); }

} // namespace pk
