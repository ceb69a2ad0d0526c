// Reads a KVTML file with KDE's own library, as KWordQuiz and Parley do, and prints each entry as
// "word<TAB>pronunciation<TAB>translation", in the library's order.
#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocLesson>
#include <QCoreApplication>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    KEduVocDocument document;
    const auto error = document.open(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])), KEduVocDocument::FileOpenReadOnly);
    if (error != KEduVocDocument::NoError) {
        std::fprintf(stderr, "KDE's library refused the file: %s\n", qPrintable(KEduVocDocument::errorDescription(error)));
        return 1;
    }
    std::printf("%d languages\n", document.identifierCount());
    for (KEduVocExpression* entry : document.lesson()->entries(KEduVocContainer::Recursive))
        std::printf("%s\t%s\t%s\n", qPrintable(entry->translation(0)->text()),
                    qPrintable(entry->translation(0)->pronunciation()), qPrintable(entry->translation(1)->text()));
    return 0;
}
