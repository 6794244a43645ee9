/*
 * Builds the About frame at a fixed twip size, with a version line, three clickable items and
 * fixed body text, and the page that centres the frame. Clicks go to openChat, openMail and
 * openHelp. The first two build a link from the settings through chatLink or mailLink, and pass it
 * to openExternal only when it is not empty. The mail label's text is read from the settings at
 * construction and again on each refreshFromSettings call. AboutPage::arrange runs its layout
 * group first and then places the frame from it.
 */
#include "shell/aboutpage.h"

#include "platform/settings.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/resources.h"

#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrlQuery>

namespace pk {

namespace {
// The one small pointer the clickable items share.
QCursor linkCursor() {
    // Loaded from the resources; when the picture is missing, the standard pointing hand is used,
    // so the clickable items still get a pointer.
    const QPixmap pm(QStringLiteral(":/assets/pointer.png"));
    if (pm.isNull()) return QCursor(Qt::PointingHandCursor);
    // The hotspot is pixel (6, 1) of the picture.
    return QCursor(pm, 6, 1);
}

// Creates a label at a twip position, at 15 twips per pixel, sized to its text; a caption at (600,
// 2100) lands at pixel (40, 140).
template <class Label = QLabel>
Label* placedLabel(QWidget* parent, const QString& text, double left, double top, const QFont& font) {
    auto* l = new Label(text, parent);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(toPixels(left), toPixels(top));
    l->adjustSize();
    return l;
}

bool plainAccount(const QString& a) {
    // Accepts 1 to 64 letters, digits, dots, underscores or hyphens; an empty account, or one with
    // a blank or an ampersand, fails, and chatLink then returns an empty link.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return re.match(a).hasMatch();
}

bool plainMailAddress(const QString& a) {
    // The local part is 1 to 64 of the listed characters, followed by a domain of at least two
    // dot-separated labels; the whole address may have at most 254 characters.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return a.size() <= 254 && re.match(a).hasMatch();
}
} // namespace

AboutFrame::AboutFrame(QWidget* parent) : QFrame(parent) {
    initResources();
    // 5430 × 6495 twips give a fixed 362 × 433 pixels.
    setFixedSize(toPixels(kWidthTwips), toPixels(kHeightTwips));

    version_ = new QLabel(QStringLiteral("Pelora V1.0"), this);
    version_->setObjectName(QStringLiteral("LabelappVer"));
    version_->setAlignment(Qt::AlignCenter);
    version_->setFont(songtiFont(15.75));
    version_->setAttribute(Qt::WA_TranslucentBackground);
    // The twips {45, 210, 5325, 330} give a label at pixel (3, 14), sized 355 × 22.
    version_->setGeometry(toPixels(TwipRect{45, 210, 5325, 330}));

    // One cursor value, shared by the three clickable items.
    const QCursor pointer = linkCursor();

    contact_ = new ClickLabel(this);
    contact_->setObjectName(QStringLiteral("ImageQQ(0)"));
    contact_->setLink(true);
    contact_->setGeometry(toPixels(TwipRect{2625, 915, 1065, 360}));
    contact_->setPixmap(QPixmap(QStringLiteral(":/assets/contact.png")));
    contact_->setScaledContents(true);
    contact_->setCursor(pointer);
    contact_->setToolTip(QStringLiteral("点这里您可以与作者交谈或留言^_^"));
    connect(contact_, &ClickLabel::clicked, this, [this] { openChat(); });

    // Created with empty text; refreshFromSettings, at the end of the constructor, fills it in.
    mail_ = placedLabel<ClickLabel>(this, QString(), 1110, 1485, songtiFont(9));
    mail_->setObjectName(QStringLiteral("Labelmail(2)"));
    mail_->setLink(true);
    mail_->setCursor(pointer);
    connect(mail_, &ClickLabel::clicked, this, [this] { openMail(); });

    // The free texts of the frame.
    const QFont body = songtiFont(9);
    placedLabel(this, QStringLiteral("Pelora 是\"22选5\"彩票的选号助手："), 600, 2100, body);
    placedLabel(this, QStringLiteral("保存开奖历史，统计与图表分析，"), 600, 2460, body);
    placedLabel(this, QStringLiteral("过滤条件选号，缩水与精选投注号码。"), 600, 2820, body);
    placedLabel(this, QStringLiteral("分析结果仅供参考，请理性投注。"), 600, 3420, body);
    placedLabel(this, QStringLiteral("有问题或建议，欢迎来信或留言。"), 600, 3780, body);
    placedLabel(this, QStringLiteral("Pelora 工作室  版权所有"), 600, 4380, body);

    help_ = placedLabel<ClickLabel>(this, QStringLiteral(">>>>>>>>点这里查看使用帮助<<<<<<<<"), 1080, 5085, songtiFont(9, true));
    help_->setObjectName(QStringLiteral("LabelHelp"));
    help_->setLink(true);
    help_->setStyleSheet(QStringLiteral("color: #800000;"));  // &H00000080&
    help_->setCursor(pointer);
    connect(help_, &ClickLabel::clicked, this, [this] { openHelp(); });

    refreshFromSettings();
}

void AboutFrame::setVersionText(const QString& text) { version_->setText(text); }
QString AboutFrame::versionText() const { return version_->text(); }

void AboutFrame::refreshFromSettings() {
    mail_->setText(QStringLiteral("电子邮箱：") + settings::mailAddress());
    // Needed because the label was sized to its empty text; without this the address would be
    // clipped.
    mail_->adjustSize();
}

QUrl AboutFrame::chatLink() {
    // Only the scheme and host of the setting are used; the rest of the link is ours.
    const QUrl endpoint(settings::chatEndpoint().trimmed(), QUrl::StrictMode);
    const QString scheme = endpoint.scheme().toLower();
    // An invalid setting yields an empty link, and so does any scheme other than http or https, a
    // missing host, user info, a query, a fragment, or any path other than a single slash;
    // openChat then opens nothing.
    if (!endpoint.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        endpoint.host().isEmpty() || !endpoint.userInfo().isEmpty() || endpoint.hasQuery() || endpoint.hasFragment() ||
        (endpoint.path() != QString() && endpoint.path() != QLatin1String("/")))
        return {};
    const QString account = settings::contactAccount().trimmed();
    if (!plainAccount(account)) return {};
    QUrl link;
    link.setScheme(scheme);
    link.setHost(endpoint.host());
    // port() is -1 when the setting names no port, and that leaves the link without one.
    link.setPort(endpoint.port());
    link.setPath(QStringLiteral("/msgrd"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("V"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("Uin"), account);
    q.addQueryItem(QStringLiteral("Site"), QStringLiteral("Pelora"));
    q.addQueryItem(QStringLiteral("Menu"), QStringLiteral("yes"));
    link.setQuery(q);
    return link;
}

QUrl AboutFrame::mailLink() {
    const QString address = settings::mailAddress().trimmed();
    if (!plainMailAddress(address)) return {};
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), QStringLiteral("关于Pelora"));
    q.addQueryItem(QStringLiteral("body"), QStringLiteral("您好,"));
    link.setQuery(q);
    return link;
}

bool AboutFrame::openChat() {
    const QUrl link = chatLink();
    // An empty link never reaches openExternal, and the result is then false.
    return !link.isEmpty() && openExternal(link);
}

bool AboutFrame::openMail() {
    const QUrl link = mailLink();
    const bool opened = !link.isEmpty() && openExternal(link);
    // The main window goes out of the way of the mail program either way.
    if (QWidget* w = window(); w && w != this) w->showMinimized();
    return opened;
}

bool AboutFrame::openHelp() { return openHelpFile(); }

void AboutPage::Layout::arrange(const ShellLayout& shell) {
    const TwipRect& frame = shell.FrameSub[page::AboutPage];
    // For example, a page frame 7000 twips high gives a top of (7000 − 6495) / 2 = 252.5, while
    // one 6600 high gives 52.5, which the next line raises to 150. A frame 9000 wide gives a left
    // of 1785.
    FrameAbout.top = single((double(frame.height) - FrameAbout.height) / 2);
    if (FrameAbout.top < 150) FrameAbout.top = 150;
    FrameAbout.left = single((double(frame.width) - FrameAbout.width) / 2);
}

AboutPage::AboutPage(PageContext& context, QWidget* parent) : Page(context, page::AboutPage, parent) {
    about_ = new AboutFrame(this);
    about_->setObjectName(QStringLiteral("FrameAbout"));
}

// Replaces the text the frame's constructor set with kVersionText.
void AboutPage::initControls() { about_->setVersionText(kVersionText); }

void AboutPage::arrange(const ShellLayout& shell) {
    layout_.arrange(shell);
    // The layout group must be arranged first, because place reads FrameAbout from it.
    place(about_, layout_.FrameAbout);
}

} // namespace pk
