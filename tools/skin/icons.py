"""The icons of files, messages and buttons. Each function gives images by their theme index."""
from drawing import Image, arc, box, disc, line, polygon, union
from palette import ACCENT, AMBER, FOLDER_BACK, FOLDER_FRONT, GREEN, INK, MUTED, OUTLINE, RED, SKY, WHITE


def folder_back(image, left, top):
    """16 x 13 pixels."""
    tab = polygon((left + 1, top + 1), (left + 5.5, top + 1), (left + 8, top + 3.5), (left + 1, top + 3.5), grow=1)
    return image.fill(union(tab, box(left, top + 2, left + 16, top + 13, 1.5)), FOLDER_BACK)


def folder(image, left, top):
    return folder_back(image, left, top).fill(box(left, top + 4, left + 16, top + 13, 1.5), FOLDER_FRONT)


def sheet():
    page = polygon((3, 1), (11, 1), (15, 5), (15, 17), (3, 17))
    return Image(18, 18).framed(page, OUTLINE, WHITE).fill(polygon((10, 1), (11, 1), (15, 5), (15, 6), (10, 6)), OUTLINE)


def drive(light):
    image = Image(18, 18).fill(polygon((4.5, 4), (13.5, 4), (16, 10), (2, 10), grow=1), MUTED)
    return image.fill(box(1, 9, 17, 15, 1.5), INK).fill(box(3, 11, 10, 12), MUTED).fill(disc(13.5, 12, 1.3), light)


def file_icons():
    computer = Image(18, 18).fill(union(box(1, 2, 17, 13, 1.5), box(8, 12, 10, 15), box(5, 15, 13, 16)), INK)
    text = union(box(5, 8, 13, 9), box(5, 11, 13, 12), box(5, 14, 10, 15))
    return {
        42: computer.fill(box(2, 3, 16, 11, 0.5), SKY),
        43: drive(SKY),
        44: drive(0x5FDC94),
        48: folder(Image(18, 18), 1, 2),
        60: sheet().fill(text, MUTED),
        63: sheet().fill(polygon((9, 7.5), (12.5, 11), (9, 14.5), (5.5, 11)), ACCENT),
    }


def message_icons():
    middle = 13.5

    def badge(colour, *sign):
        return Image(27, 27).fill(disc(middle, middle, 13), colour).fill(union(*sign), WHITE)

    hook = line(2.6, *arc(middle, 10.2, 3.8, 185, 410), (middle, 15), (middle, 16))
    triangle = Image(27, 27).fill(polygon((middle, 3.2), (24.8, 23), (2.2, 23), grow=2), AMBER)
    return {
        73: badge(ACCENT, disc(middle, 7.8, 1.9), line(3, (middle, 12.8), (middle, 19.5))),
        74: badge(ACCENT, hook, disc(middle, 20.4, 1.7)),
        75: triangle.fill(union(line(3, (middle, 9.5), (middle, 15.5)), disc(middle, 20.5, 1.7)), 0x3D3320),
        76: badge(RED, line(2.8, (9, 9), (18, 18)), line(2.8, (18, 9), (9, 18))),
    }


def button_icons():
    def icon():
        return Image(20, 16)

    open_flap = polygon((6, 8), (18.6, 8), (17, 13), (3.2, 13), grow=1)
    tray = line(2, (4, 10), (4, 13), (16, 13), (16, 10))
    house = union(line(1.8, (3, 8), (10, 2), (17, 8)), polygon((5, 7), (10, 2.5), (15, 7), (15, 15), (5, 15)))
    door = box(8.5, 9.5, 11.5, 15)
    pin = union(disc(10, 6, 5), polygon((5.9, 8.8), (14.1, 8.8), (10, 15.4)))
    plus = union(box(13, 10, 18, 11), box(15, 8, 16, 13))
    return {
        77: icon().fill(line(2.2, (4.5, 8.5), (8.3, 12.2), (15.5, 4)), GREEN),
        78: icon().fill(union(line(2.2, (6, 4), (14, 12)), line(2.2, (14, 4), (6, 12))), RED),
        80: folder_back(icon(), 2, 1).fill(open_flap, FOLDER_FRONT),
        81: icon().fill(tray, INK).fill(union(line(2, (10, 2), (10, 9)), line(2, (7, 6.3), (10, 9.3), (13, 6.3))), ACCENT),
        82: icon().fill(house, ACCENT).fill(door, WHITE),
        83: icon().fill(pin, ACCENT).fill(disc(10, 6, 2), WHITE),
        84: folder(icon(), 1, 1).fill(disc(15.5, 10.5, 4.5), GREEN).fill(plus, WHITE),
    }


def progress_icons():
    return {
        157: Image(16, 16).fill(union(box(4, 3, 7, 13, 1), box(9, 3, 12, 13, 1)), ACCENT),
        158: Image(16, 16).fill(polygon((5, 3.5), (12.5, 8), (5, 12.5), grow=1), GREEN),
    }


def images():
    return file_icons() | message_icons() | button_icons() | progress_icons()
