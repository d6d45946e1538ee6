/*
 * Keeps the context and page size of the current job, and by default offers a single page.
 */
#include "framework/Printout.h"

TPrintout::TPrintout(const char* title) : Title(title) {}

void TPrintout::SetPrintParams(TPrintDC* dc, TSize pageSize)
{
    DC = dc;
    PageSize = pageSize;
}

void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage)
{
    minPage = 1;
    maxPage = 1;
    selFromPage = selToPage = 0;
}
