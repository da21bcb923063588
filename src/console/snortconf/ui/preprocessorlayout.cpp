/*
 * Builds the shared layout objects the preprocessor tabs use. Only tabColumn installs itself on a
 * widget; the others come back without a parent for the caller to nest. optionForm and optionGrid
 * both take optionIndent as their left margin, so options sit under their switch.
 */
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

namespace qv {

int optionIndent()
{
    return 16;
}

QVBoxLayout *tabColumn(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    return layout;
}

QVBoxLayout *sectionColumn()
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(1);
    return layout;
}

QFormLayout *optionForm()
{
    auto *form = new QFormLayout;
    form->setContentsMargins(optionIndent(), 0, 0, 0);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(1);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // DontWrapRows keeps each label beside its field, so every option stays on one row.
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

QGridLayout *optionGrid()
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(optionIndent(), 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    return grid;
}

} // namespace qv
