"""The content generator's modules, one per concern (tools/gen_content.py runs them):

    schema     what the built game reflects (`firetown schema`)
    scene      objects, components, handlers, and the check of every field against the schema
    tables     the numbers a designer tunes: economy, cities, road grids, quests, roster, ads
    roads      each city's street graph and its checks
    cities     buildings, pedestrians, trucks, scenery and quests of each town
    widgets    UI helpers: rectangles, labels, buttons, windows, layout groups
    hud        the HUD
    panels     the panels (building, managers, crew, shop, wheel, come-back, settings, save care)
    tutorial   the guide's boxes
    labels     the floating building and bank-truck labels
    templates  firemen, effects and the badge instanced while the game runs
    canvas     the canvas that holds the UI
    game       the Game object (GameManager, ads, audio) and the camera rig
    roster     the roster patch
    sprites    sprite recipes
    sounds     sound recipes
    report     the economy and graph report
    stress     the benchmark's stress scene tables
"""
