/*
 * Counts lines of one kind for the load's notes and keeps only the first line's number and text,
 * taken from the file's bytes or from a callback.
 */
#include "data/data_section_notes.h"

#include "data/line_text.h"
#include "platform/macroman.h"

namespace linetext {

void Note(DataSectionNotes::Lines& note, std::size_t lineNumber, std::string_view bytes) {
    // Testing the count before it is raised means only the first call records; later calls just
    // count.
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = macroman::Decode(WithoutTrailingPadding(bytes));
    }
}

void Note(DataSectionNotes::Lines& note, std::size_t lineNumber, const TextOfLine& text) {
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = text(lineNumber);
    }
}

}  // namespace linetext
