#include "shell/newspage.h"

#include "platform/settings.h"

namespace pk {

NewsPage::NewsPage(PageContext& context, QWidget* parent) : Page(context, page::NewsPage, parent) {
    news_ = new QWidget(this);
    news_->setObjectName(QStringLiteral("FrameNews"));
}

void NewsPage::arrange(const ShellLayout& shell) { place(news_, shell.FrameNews); }

void NewsPage::enter() {
    // Only web pages are ever handed to the desktop from here.
    const QUrl url(settings::newsTarget());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
    if (context().openUrl) context().openUrl(url);
}

} // namespace pk
