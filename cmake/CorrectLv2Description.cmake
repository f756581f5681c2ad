# Corrects the LV2 description the framework's generator (juce_lv2_helper) has just written into
# the bundle, where lv2_validate finds it wrong:
#   dsp.ttl       doap:maintainer and doap:release belong to a doap:Project, so the plug-in says it
#                 is one too; the empty manufacturer e-mail, written as <>, would name dsp.ttl
#                 itself as the author's address, so it goes.
#   ui.ttl        ui:noUserResize is a feature, not extension data; opts:interface is extension
#                 data, not a feature. Each stays where it belongs.
#   manifest.ttl  the preset's state holds the framework's program property, which nothing
#                 defines: it is defined here, with a label and its range.
# Everything else hosts read stays as written.
#
# Usage, as a post-build step after the generator:
#   cmake -DBUNDLE=<Norvik.lv2 folder> -DURI=<the plug-in's LV2 URI> -P CorrectLv2Description.cmake
#
# Each correction replaces one exact piece of the generator's text, which must occur exactly
# once: if the generator's output changes form, the build fails here instead of shipping a
# description that is half corrected or corrected into nonsense.
cmake_minimum_required(VERSION 3.22)

if(NOT BUNDLE OR NOT IS_DIRECTORY "${BUNDLE}" OR NOT URI)
    message(FATAL_ERROR "CorrectLv2Description: needs BUNDLE, the built .lv2 folder (got '${BUNDLE}'), and URI")
endif()

# Replaces before by after in text_var, failing unless before occurs exactly once.
function(norvik_replace_once text_var file before after)
    set(text "${${text_var}}")
    string(FIND "${text}" "${before}" first)
    string(FIND "${text}" "${before}" last REVERSE)

    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "CorrectLv2Description: ${file} no longer holds exactly one\n${before}\n"
                            "The LV2 generator's output changed: check the corrections in ${CMAKE_CURRENT_LIST_FILE}.")
    endif()

    string(REPLACE "${before}" "${after}" text "${text}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Reads a generated file, for norvik_write_corrected once its corrections are made.
macro(norvik_read_generated name)
    set(path "${BUNDLE}/${name}")

    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "CorrectLv2Description: the generator wrote no ${path}")
    endif()

    file(READ "${path}" text)
endmacro()

# Writes beside the file and renames it over, so a failed step never leaves a file half written.
function(norvik_write_corrected name text)
    file(WRITE "${BUNDLE}/${name}.corrected" "${text}")
    file(RENAME "${BUNDLE}/${name}.corrected" "${BUNDLE}/${name}")
endfunction()

set(uri "${URI}")

norvik_read_generated(dsp.ttl)
norvik_replace_once(text dsp.ttl "<${uri}>\n\tui:ui <${uri}:UI> ;\n\ta lv2:InstrumentPlugin ;\n"
                                 "<${uri}>\n\tui:ui <${uri}:UI> ;\n\ta lv2:InstrumentPlugin , doap:Project ;\n")
norvik_replace_once(text dsp.ttl "\t\tfoaf:mbox <> ;\n" "")
norvik_write_corrected(dsp.ttl "${text}")

norvik_read_generated(ui.ttl)
norvik_replace_once(text ui.ttl "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n"
                                "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;\n")
norvik_replace_once(text ui.ttl "\t\topts:interface ,\n\t\topts:options ;\n" "\t\topts:options ;\n")
norvik_write_corrected(ui.ttl "${text}")

norvik_read_generated(manifest.ttl)
norvik_replace_once(text manifest.ttl "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n"
                                      "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n")
# The one preset's state: the generator writes it for the processor's single, unnamed program.
norvik_replace_once(text manifest.ttl "\tstate:state [ <${uri}:Program> \"0\"^^xsd:int ; ] .\n"
                                      "\tstate:state [ <${uri}:Program> \"0\"^^xsd:int ; ] .\n\n<${uri}:Program>\n\ta rdf:Property ;\n\trdfs:label \"program\" ;\n\trdfs:comment \"The index of the program a preset selects.\" ;\n\trdfs:range xsd:int .\n")
norvik_write_corrected(manifest.ttl "${text}")
