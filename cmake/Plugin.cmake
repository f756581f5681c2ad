set(NORVIK_LV2_URI "https://tarnwick.audio/plugins/norvik")

set(NORVIK_FORMATS VST3 LV2 Standalone)
if(APPLE)
    list(APPEND NORVIK_FORMATS AU)
endif()

juce_add_plugin(Norvik
    PRODUCT_NAME "Norvik"
    COMPANY_NAME "Tarnwick"
    COMPANY_WEBSITE "https://tarnwick.audio"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Trnw
    PLUGIN_CODE Nrvk
    FORMATS ${NORVIK_FORMATS}
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    # The factory is exported as NorvikAUFactory for an Audio Unit music device.
    AU_EXPORT_PREFIX NorvikAU
    AU_MAIN_TYPE kAudioUnitType_MusicDevice
    VST3_CATEGORIES Instrument Drum
    LV2URI "${NORVIK_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Every subsystem folder below source/ belongs to the shared code too.
file(GLOB_RECURSE NORVIK_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/source/*.cpp")
target_sources(Norvik PRIVATE ${NORVIK_SOURCES})
target_include_directories(Norvik PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/source")

file(GLOB NORVIK_PICTURES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/resources/*.png")
if(NORVIK_PICTURES)
    juce_add_binary_data(NorvikBinaryData SOURCES ${NORVIK_PICTURES})
    target_link_libraries(Norvik PRIVATE NorvikBinaryData)
endif()

target_compile_definitions(Norvik
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # Norvik has no parameters; without this the VST3 client invents 2080 MIDI-CC ones.
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_JACK=1
        NORVIK_VERSION_STRING="${PROJECT_VERSION}")

target_link_libraries(Norvik
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
        PkgConfig::NORVIK_CODECS
        PkgConfig::NORVIK_MPG123
        PkgConfig::NORVIK_SOXR
        PkgConfig::NORVIK_SQLITE
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags
        juce::juce_recommended_warning_flags)

# The engine as everything beside the plug-ins (the norvik command, the tests, the benchmarks)
# links it: the plug-in's shared code, with the headers, definitions and JUCE configuration it
# was compiled with, so their code sees the same classes and nothing is compiled twice.
add_library(NorvikEngine INTERFACE)
target_include_directories(NorvikEngine INTERFACE $<TARGET_PROPERTY:Norvik,INCLUDE_DIRECTORIES>)
target_compile_definitions(NorvikEngine INTERFACE $<TARGET_PROPERTY:Norvik,COMPILE_DEFINITIONS>)
target_link_libraries(NorvikEngine INTERFACE Norvik juce::juce_recommended_config_flags)

# Debian's JUCE writes a relative URI into the manifest; hosts built on lilv need an absolute one.
if(TARGET Norvik_LV2)
    target_compile_definitions(Norvik_LV2 PRIVATE JucePlugin_LV2URI="${NORVIK_LV2_URI}")

    # The framework's generator writes the .ttl files in the LV2 target's first post-build step;
    # this one, added after it, corrects what lv2_validate rejects in them. A change to the script
    # relinks the target, so both run again.
    set(NORVIK_LV2_CORRECTION "${CMAKE_CURRENT_LIST_DIR}/CorrectLv2Description.cmake")
    add_custom_command(TARGET Norvik_LV2 POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DBUNDLE=$<TARGET_FILE_DIR:Norvik_LV2>" "-DURI=${NORVIK_LV2_URI}"
                -P "${NORVIK_LV2_CORRECTION}"
        VERBATIM)
    set_property(TARGET Norvik_LV2 APPEND PROPERTY LINK_DEPENDS "${NORVIK_LV2_CORRECTION}")
endif()

# The render loops (mixing, soft clip) rely on the vectoriser, which -O2 keeps mostly off.
set_source_files_properties(${NORVIK_SOURCES} PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")

# A sanitized plug-in takes the sanitizer runtime from the host program that loads it, so its
# references to that runtime stay open when it is linked.
if(NORVIK_SANITIZER)
    foreach(format IN ITEMS VST3 LV2)
        if(TARGET Norvik_${format})
            target_link_options(Norvik_${format} PRIVATE "-Wl,-z,undefs")
        endif()
    endforeach()
endif()
