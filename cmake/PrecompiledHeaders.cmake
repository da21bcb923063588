# Precompiled Qt headers: parsing Qt is most of the cost of every translation unit here, so each
# kind of target parses it once. A precompiled header is only taken by a compilation whose Qt
# module definitions (QT_CORE_LIB, QT_WIDGETS_LIB, ...) and flags match the ones it was made
# with, otherwise the compiler silently parses everything again; so every kind of target has
# one provider that links exactly what its users link, and the users reuse it.

set(QV_PCH_CORE
    <algorithm> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
    <QHash> <QList> <QMap> <QObject> <QPointer> <QProcess> <QRegularExpression> <QSaveFile>
    <QSet> <QString> <QStringList> <QTextStream> <QTimer> <QVariant>)

set(QV_PCH_WIDGETS
    ${QV_PCH_CORE}
    <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QFormLayout> <QGridLayout>
    <QGroupBox> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter>
    <QPlainTextEdit> <QPushButton> <QRadioButton> <QTabWidget> <QToolButton> <QTreeWidget>
    <QWidget>)

set(QV_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# Gives TARGET its own precompiled header made of the lists named in KINDS (CORE, WIDGETS, TEST).
function(qv_precompile_headers target)
    set(headers)
    foreach(kind IN LISTS ARGN)
        list(APPEND headers ${QV_PCH_${kind}})
    endforeach()
    list(REMOVE_DUPLICATES headers)
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Makes an object library that only carries a precompiled header for targets that link LIBRARIES.
function(qv_precompiled_headers_provider target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "KINDS;LIBRARIES")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "")
    endif()
    add_library(${target} OBJECT ${source})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    qv_precompile_headers(${target} ${arg_KINDS})
endfunction()

function(qv_reuse_precompiled_headers target provider)
    target_precompile_headers(${target} REUSE_FROM ${provider})
endfunction()
